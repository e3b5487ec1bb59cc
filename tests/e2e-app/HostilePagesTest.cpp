// What a hostile page tries on the real engine: a pop-up of a local file, a foreign frame's
// panel under the firm's name, a crashed or hung content process.

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "AppTest.h"
#include "MainLoop.h"
#include "PageScripts.h"
#include "platform/uikit/UIAlertController.h"

namespace app_e2e {
namespace {

using platform::UIAlertController;

using AppHostilePages = AppTest;

// Polls until the page presents an alert controller; if the wait runs out, the last cast is still
// null and null is returned.
std::shared_ptr<UIAlertController> waitForPanel(ViewController& page) {
  std::shared_ptr<UIAlertController> panel;
  waitUntil([&] {
    panel = std::dynamic_pointer_cast<UIAlertController>(page.presentedViewController());
    return panel != nullptr;
  });
  return panel;
}

TEST_F(AppHostilePages, APopUpOfALocalFileShowsNothing) {
  EXPECT_TRUE(runApp([&] {
    auto* stack = navigation();
    const auto page = rootPage();
    ASSERT_TRUE(firstPageLoaded(*page));

    EXPECT_EQ(evaluate(*page,
                       "window.open('file:///etc/passwd'); window.open('file:///root/');"
                       " 'opened'"),
              "opened");
    // A web pop-up afterwards is the only screen pushed.
    ASSERT_TRUE(click(*page, "popup-button"));
    // Waiting for two or more screens also ends the wait on a stray extra screen, which the exact
    // count below then catches.
    ASSERT_TRUE(waitUntil([&] { return stack->viewControllers().size() >= 2; }));
    ASSERT_TRUE(waitForPage(*topPage(), "/popup.html"));
    EXPECT_EQ(stack->viewControllers().size(), 2u);
  }));
}

TEST_F(AppHostilePages, APanelIsTitledWithTheHostOfTheFrameThatRaisedIt) {
  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_TRUE(firstPageLoaded(*page));
    page->loadRequest(
        platform::URLRequest(*platform::URL::fromString(siteAddress("/frames.html"))));
    ASSERT_TRUE(waitForPage(*page, "/frames.html"));
    ASSERT_TRUE(waitUntil([&] {
      return evaluate(*page, "String(document.body.dataset.frameReady)") == "yes";
    })) << "the foreign frame never loaded";

    // The first row raises its alert inside the foreign frame, served from localhost, and the
    // second raises it from the page itself; each panel's title must be the host of the frame that
    // raised it.
    const struct {
      const char* script;
      const char* title;
      const char* message;
    } rows[] = {
        {"alertInFrame(); 'sent'", "localhost", "From the frame"},
        {"document.getElementById('alert-button').click(); 'clicked'", "127.0.0.1",
         "From the intranet page"},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(row.title);
      // The script stays pending rather than going through evaluate(), because alert() does not
      // return until its panel is answered.
      PendingScript script(webViewOf(*page), row.script);
      const auto panel = waitForPanel(*page);
      ASSERT_NE(panel, nullptr) << "no panel was presented";
      EXPECT_EQ(panel->message(), row.message);
      EXPECT_EQ(panel->title(), row.title);
      // Answering the panel lets the script finish and leaves nothing presented, so the next row
      // starts clean.
      panel->tapActionAtIndex(0);
      EXPECT_TRUE(waitUntil([&] { return page->presentedViewController() == nullptr; }));
    }
  }));
}

// The app's web content processes: descendants of this process whose command line names
// WebKit's web process (the process itself and the sandbox around it).
std::vector<pid_t> webProcesses() {
  std::map<pid_t, pid_t> parents;
  std::map<pid_t, std::string> commandLines;
  DIR* proc = opendir("/proc");
  if (proc == nullptr)
    return {};
  while (const dirent* entry = readdir(proc)) {
    // Entries of /proc that are not numbers, such as "self", convert to 0 and are skipped.
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0)
      continue;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // The last ')' is searched for because the command name may itself contain parentheses; with
    // "1234 (a) b) S 1000 ...", the text two characters on is "S 1000 ...".
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
      continue;
    // The parent's pid follows the command name in parentheses and the state.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    parents[pid] = parent;
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    // The command line's arguments are separated by NUL bytes, and the search below runs over all
    // of them at once.
    commandLines[pid].assign(std::istreambuf_iterator<char>(cmdline), {});
  }
  closedir(proc);
  std::vector<pid_t> found;
  for (const auto& [pid, parent] : parents) {
    if (commandLines[pid].find("WebKitWebProcess") == std::string::npos)
      continue;
    // A parent that was never read comes back from the map as 0, which ends the walk, as pid 1
    // does.
    for (pid_t ancestor = parent; ancestor > 1; ancestor = parents[ancestor]) {
      if (ancestor == getpid()) {
        found.push_back(pid);
        break;
      }
    }
  }
  return found;
}

TEST_F(AppHostilePages, AKilledContentProcessBringsThePageBack) {
  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_TRUE(firstPageLoaded(*page));
    // The marker lives only in the current document, so finding it undefined later proves that the
    // page was loaded again.
    ASSERT_EQ(evaluate(*page, "window.marker = 'before'; window.marker"), "before");
    const auto processes = webProcesses();
    ASSERT_FALSE(processes.empty()) << "no web process found";
    // SIGKILL ends the processes without any cleanup, much as a crash would.
    for (const pid_t pid : processes)
      kill(pid, SIGKILL);

    EXPECT_TRUE(waitUntil([&] {
      return showsPage(*page, "/index.html") &&
             evaluate(*page, "String(window.marker)") == "undefined";
    })) << "the page did not come back";
    EXPECT_FALSE(page->wkWebView->isHidden());
    EXPECT_TRUE(page->connectionLostView->isHidden());
  }));
}

TEST_F(AppHostilePages, APullRestartsAHungContentProcess) {
  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_TRUE(firstPageLoaded(*page));
    WebKitWebView* view = webViewOf(*page);
    // The page never returns from its script.
    ASSERT_EQ(evaluate(*page,
                       "window.marker = 'hung'; setTimeout(() => { for (;;) {} }, 0);"
                       " 'hanging'"),
              "hanging");
    // The pull is asked while WebKit still takes the process for a working one.
    page->refreshControl->userPull();
    // The wait has a 40-second limit of its own, and it ends only once WebKit reports the process
    // responsive again and the page has been loaded anew.
    EXPECT_TRUE(waitUntil(
        [&] {
          return webkit_web_view_get_is_web_process_responsive(view) &&
                 showsPage(*page, "/index.html") &&
                 evaluate(*page, "String(window.marker)") == "undefined";
        },
        std::chrono::seconds(40)))
        << "the page did not come back";
  }));
}

}  // namespace
}  // namespace app_e2e
