#include "platform/desktop/WebsiteDataSessions.h"

#include <iostream>
#include <optional>

namespace platform::desktop::WebsiteDataSessions {

namespace {

std::optional<std::filesystem::path>& dataFolder() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

// It lives as long as the process: WebKit must not be torn down by static destructors.
WebKitNetworkSession*& appSession() {
  static WebKitNetworkSession* session = nullptr;
  return session;
}

}  // namespace

void setAppDataFolder(std::filesystem::path folder) {
  if (appSession()) {
    std::cerr << "Warning: the website data folder is set after the first web view; it takes "
                 "effect on the next start\n";
    return;
  }
  dataFolder() = std::move(folder);
}

WebKitNetworkSession* app() {
  auto& session = appSession();
  if (!session) {
    if (const auto& folder = dataFolder()) {
      const std::string data = (*folder / "data").string();
      const std::string cache = (*folder / "cache").string();
      session = webkit_network_session_new(data.c_str(), cache.c_str());
    } else {
      session = webkit_network_session_new_ephemeral();
    }
  }
  return session;
}

WebKitNetworkSession* newPrivate() {
  return webkit_network_session_new_ephemeral();
}

}  // namespace platform::desktop::WebsiteDataSessions
