#include "DemoSiteProcess.h"

#include <libsoup/soup.h>
#include <sys/prctl.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>

#include "MainLoop.h"

namespace app_e2e {

namespace {

struct LineRead {
  bool done = false;
  std::optional<std::string> line;
};

// Reads one line of the site's output on the main loop.
std::optional<std::string> readLine(GDataInputStream* stream) {
  LineRead read;
  g_data_input_stream_read_line_async(
      stream, G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* read = static_cast<LineRead*>(data);
        gsize length = 0;
        if (char* text = g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result,
                                                              &length, nullptr)) {
          read->line = std::string(text, length);
          g_free(text);
        }
        read->done = true;
      },
      &read);
  // The read cannot be left running: it writes into this frame.
  if (!waitUntil([&] { return read.done; })) {
    g_input_stream_close(G_INPUT_STREAM(stream), nullptr, nullptr);
    waitUntil([&] { return read.done; });
    return std::nullopt;
  }
  return read.line;
}

// A request to the running site, answered synchronously; the body, or nothing on failure.
std::optional<std::string> ask(const char* method, const std::string& path) {
  SoupSession* session = soup_session_new();
  // The site is on loopback; no proxy of the environment may stand in between.
  soup_session_set_proxy_resolver(session, nullptr);
  SoupMessage* message = soup_message_new(method, (std::string(APP_E2E_BASE_URL) + path).c_str());
  GError* error = nullptr;
  GBytes* body = soup_session_send_and_read(session, message, nullptr, &error);
  std::optional<std::string> text;
  if (body != nullptr && soup_message_get_status(message) == SOUP_STATUS_OK) {
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
    text = std::string(data, size);
  } else {
    ADD_FAILURE() << method << ' ' << path << " failed: "
                  << (error != nullptr
                          ? error->message
                          : "status " + std::to_string(soup_message_get_status(message)));
  }
  g_clear_error(&error);
  if (body != nullptr)
    g_bytes_unref(body);
  g_object_unref(message);
  g_object_unref(session);
  return text;
}

}  // namespace

DemoSiteProcess::~DemoSiteProcess() {
  stop();
}

::testing::AssertionResult DemoSiteProcess::start() {
  if (process_ != nullptr)
    return ::testing::AssertionFailure() << "the demo site runs already";
  const std::string port = std::to_string(APP_E2E_PORT);
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE);
  // A test that crashes or is stopped by its time limit must not leave the port taken.
  g_subprocess_launcher_set_child_setup(
      launcher, [](gpointer) { prctl(PR_SET_PDEATHSIG, SIGTERM); }, nullptr, nullptr);
  GError* error = nullptr;
  // Its error messages go to the test's own standard error.
  process_ = g_subprocess_launcher_spawn(launcher, &error, APP_E2E_DEMO_SITE, "--port",
                                         port.c_str(), "--quiet", nullptr);
  g_object_unref(launcher);
  if (process_ == nullptr) {
    auto failure = ::testing::AssertionFailure()
                   << "cannot start " << APP_E2E_DEMO_SITE << ": " << error->message;
    g_error_free(error);
    return failure;
  }
  output_ = g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_));
  // The site says so once it listens; the pipe stays open until it ends, so that it never
  // writes into a closed pipe.
  const auto line = readLine(output_);
  if (!line || line->rfind("Demo site listening on", 0) != 0) {
    stop();
    return ::testing::AssertionFailure()
           << "the demo site did not start listening on port " << port
           << (line ? ": it said \"" + *line + "\"" : std::string(" (see its message above)"));
  }
  return ::testing::AssertionSuccess();
}

void DemoSiteProcess::stop() {
  if (process_ == nullptr)
    return;
  g_subprocess_send_signal(process_, SIGTERM);
  g_subprocess_wait(process_, nullptr, nullptr);
  g_clear_object(&output_);
  g_clear_object(&process_);
}

nlohmann::json DemoSiteProcess::log() const {
  const auto body = ask(SOUP_METHOD_GET, "/__log");
  if (!body)
    return nullptr;
  return nlohmann::json::parse(*body, nullptr, false);
}

nlohmann::json DemoSiteProcess::registrations() const {
  const nlohmann::json recorded = log();
  if (!recorded.is_object() || !recorded.contains("registrations"))
    return nlohmann::json::array();
  return recorded["registrations"];
}

std::vector<std::string> DemoSiteProcess::loadedPages() const {
  std::vector<std::string> pages;
  const nlohmann::json recorded = log();
  if (!recorded.is_object() || !recorded.contains("beacons"))
    return pages;
  for (const auto& beacon : recorded["beacons"]) {
    if (beacon.contains("page") && beacon["page"].is_string())
      pages.push_back(beacon["page"].get<std::string>());
  }
  return pages;
}

}  // namespace app_e2e
