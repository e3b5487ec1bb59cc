// The app window's size and maximized state, kept across runs in the user's state folder (a
// temporary one for the tests, see tests/desktop-support/PrivateStateFolder.cpp).

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DesktopTestSupport.h"
#include "platform/Backend.h"
#include "platform/desktop/GtkStartup.h"
#include "platform/desktop/MainWindow.h"
#include "platform/desktop/WindowState.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIWindow.h"

namespace {

using namespace platform;
using desktop::MainWindow;
using desktop::WindowState;
using desktop_testing::waitFor;

std::string stateOf(const std::optional<WindowState>& state) {
  if (!state)
    return "none";
  return std::to_string(state->width) + "x" + std::to_string(state->height) +
         (state->maximized ? " maximized" : "");
}

TEST(WindowStateFile, ReadsOnlyAUsableSize) {
  const struct {
    const char* contents;
    const char* expected;
  } cases[] = {
      {"[Window]\nwidth=800\nheight=600\nmaximized=false\n", "800x600"},
      {"[Window]\nwidth=800\nheight=600\nmaximized=true\n", "800x600 maximized"},
      // A missing or broken flag is not maximized; the size alone is enough.
      {"[Window]\nwidth=800\nheight=600\n", "800x600"},
      {"[Window]\nwidth=800\nheight=600\nmaximized=perhaps\n", "800x600"},
      {"[Window]\nwidth=800\n", "none"},
      {"[Window]\nwidth=wide\nheight=600\n", "none"},
      {"[Window]\nwidth=0\nheight=600\n", "none"},
      {"[Window]\nwidth=-800\nheight=600\n", "none"},
      {"[Window]\nwidth=800\nheight=99999\n", "none"},
      {"[Other]\nwidth=800\nheight=600\n", "none"},
      {"not a key file\n", "none"},
      {"", "none"},
  };
  const auto path = std::filesystem::temp_directory_path() /
                    ("window-state-" + std::to_string(getpid()) + ".ini");
  for (const auto& c : cases) {
    std::ofstream(path) << c.contents;
    EXPECT_EQ(stateOf(WindowState::load(path.string())), c.expected) << c.contents;
  }
  std::filesystem::remove(path);
  EXPECT_EQ(stateOf(WindowState::load(path.string())), "none") << "a missing file";
}

TEST(WindowStateFile, SavesIntoTheApplicationsStateFolder) {
  const std::string id = "com.example.intranet.statefile.p" + std::to_string(getpid());
  const std::filesystem::path path = WindowState::pathFor(id);
  EXPECT_EQ(path, std::filesystem::path(g_get_user_state_dir()) / id / "window.ini");
  std::filesystem::remove_all(path.parent_path());

  // The application's folder is made on the first save.
  EXPECT_TRUE((WindowState{1280, 720, true}.save(path.string())));
  EXPECT_EQ(stateOf(WindowState::load(path.string())), "1280x720 maximized");
  EXPECT_TRUE((WindowState{640, 480, false}.save(path.string())));
  EXPECT_EQ(stateOf(WindowState::load(path.string())), "640x480");
  std::filesystem::remove_all(path.parent_path());

  // A folder that cannot be made is a warning, not a failure of the app.
  const std::filesystem::path blocked =
      std::filesystem::temp_directory_path() / ("window-state-file-" + std::to_string(getpid()));
  std::ofstream(blocked) << "a file, not a folder";
  testing::internal::CaptureStderr();
  EXPECT_FALSE((WindowState{640, 480, false}.save((blocked / "window.ini").string())));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not keep the window's size"),
            std::string::npos);
  std::filesystem::remove(blocked);
}

// The window itself, on a registered application that is not running: the test turns the main
// loop. The key UIWindow has the backend's screen size, as the app's has.
class MainWindowStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop::GtkStartup::ensureInitialized();
    id = "com.example.intranet.window.p" + std::to_string(getpid());
    application = gtk_application_new(id.c_str(), G_APPLICATION_NON_UNIQUE);
    ASSERT_TRUE(g_application_register(G_APPLICATION(application), nullptr, nullptr));
    statePath = WindowState::pathFor(id);
    std::filesystem::remove_all(statePath.parent_path());
    screen = Backend::current().screenBounds();
    keyWindow = std::make_shared<UIWindow>(screen);
    keyWindow->makeKeyAndVisible();
  }
  void TearDown() override {
    std::filesystem::remove_all(statePath.parent_path());
    UIApplication::shared().reset();
    g_object_unref(application);
  }

  // The window, shown, once the views have their first size. The views are laid out before
  // the window is shown, for the content area it will give, so that the web view gets its size
  // once; `firstFrame` is the key window's frame from that layout.
  std::unique_ptr<MainWindow> open() {
    auto window = std::make_unique<MainWindow>(application, "Intranet", screen);
    window->renderNow();
    firstFrame = UIApplication::shared().keyWindow()->frame();
    gtk_window_present(window->window());
    EXPECT_TRUE(waitFor([&] { return viewsFit(*window); })) << "the views never got a size";
    return window;
  }
  // Whether the UIWindow has the size that the window gives the views.
  static bool viewsFit(MainWindow& window) {
    GtkWidget* area = gtk_window_get_child(window.window());
    const int width = gtk_widget_get_width(area);
    const int height = gtk_widget_get_height(area);
    return width > 0 && UIApplication::shared().keyWindow()->frame() ==
                            CGRect{0, 0, double(width), double(height)};
  }
  static GtkWidget* area(MainWindow& window) { return gtk_window_get_child(window.window()); }
  // Closes the window as its close button does.
  static void close(MainWindow& window) {
    gtk_window_close(window.window());
    EXPECT_TRUE(waitFor([&] { return window.window() == nullptr; }));
  }

  std::string id;
  GtkApplication* application = nullptr;
  std::filesystem::path statePath;
  CGRect screen;
  std::shared_ptr<UIWindow> keyWindow;
  CGRect firstFrame;
};

TEST_F(MainWindowStateTest, FirstRunOpensAtTheScreenSizeAndClosingKeepsTheSize) {
  // A file that cannot be read counts as no file.
  for (const char* saved : {static_cast<const char*>(nullptr), "[Window]\nwidth=huge\n"}) {
    SCOPED_TRACE(saved != nullptr ? saved : "no file");
    if (saved != nullptr) {
      std::filesystem::create_directories(statePath.parent_path());
      std::ofstream(statePath) << saved;
    }
    EXPECT_EQ(screen, (CGRect{0, 0, 1024, 768}));
    auto window = open();
    ASSERT_TRUE(viewsFit(*window));
    // The views got the content area below the title bar, from before the window was shown.
    EXPECT_LT(firstFrame.height, screen.height);
    EXPECT_EQ(firstFrame, UIApplication::shared().keyWindow()->frame());
    // The window keeps the screen's size, as web browsers open at it.
    int width = 0;
    int height = 0;
    gtk_window_get_default_size(window->window(), &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_STREQ(gtk_window_get_icon_name(window->window()), id.c_str());
    EXPECT_STREQ(gtk_window_get_default_icon_name(), id.c_str());
    // The window's class on X11, by which the desktop finds its entry.
    EXPECT_STREQ(g_get_prgname(), id.c_str());
    EXPECT_TRUE(gtk_window_get_resizable(window->window()));

    // The user makes it smaller; the views follow, and closing keeps the new size.
    gtk_window_set_default_size(window->window(), 800, 600);
    // The window's size also holds its title bar and frame; the views get the rest.
    EXPECT_TRUE(waitFor([&] {
      const int width = gtk_widget_get_width(area(*window));
      return width > 700 && width <= 800 && viewsFit(*window);
    })) << gtk_widget_get_width(area(*window));
    close(*window);
    EXPECT_EQ(stateOf(WindowState::load(statePath.string())), "800x600");
    std::filesystem::remove_all(statePath.parent_path());
  }
}

TEST_F(MainWindowStateTest, LaterRunOpensTheWindowAsTheUserLeftIt) {
  for (const WindowState saved : {WindowState{700, 500, false}, WindowState{900, 650, true}}) {
    SCOPED_TRACE(stateOf(saved));
    ASSERT_TRUE(saved.save(statePath.string()));
    auto window = open();
    ASSERT_TRUE(viewsFit(*window));
    if (!saved.maximized) {
      EXPECT_EQ(firstFrame, UIApplication::shared().keyWindow()->frame());
    }
    int width = 0;
    int height = 0;
    gtk_window_get_default_size(window->window(), &width, &height);
    EXPECT_EQ(width, saved.width);
    EXPECT_EQ(height, saved.height);
    EXPECT_EQ(gtk_window_is_maximized(window->window()) != FALSE, saved.maximized);
    // The views are laid out to the window, not to the screen they were made for.
    EXPECT_NE(gtk_widget_get_width(area(*window)), 1024);
    EXPECT_TRUE(viewsFit(*window));

    // Closing keeps the size to unmaximize to, and that the window was maximized.
    close(*window);
    EXPECT_EQ(stateOf(WindowState::load(statePath.string())), stateOf(saved));
  }
}

TEST_F(MainWindowStateTest, GoingAwayWithoutClosingKeepsTheSizeToo) {
  auto window = open();
  gtk_window_set_default_size(window->window(), 640, 480);
  EXPECT_TRUE(waitFor([&] { return gtk_widget_get_width(area(*window)) <= 640; }));
  window.reset();
  EXPECT_EQ(stateOf(WindowState::load(statePath.string())), "640x480");
}

}  // namespace
