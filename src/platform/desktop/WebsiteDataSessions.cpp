#include "platform/desktop/WebsiteDataSessions.h"

#include <iostream>
#include <memory>

#include "platform/desktop/FolderLock.h"

namespace platform::desktop::WebsiteDataSessions {

namespace {

constexpr const char* kCookieFileName = "cookies.sqlite";

struct AppSession {
  std::optional<WebsiteDataFolders> folders;
  // Held while the session keeps its data in the folders.
  std::unique_ptr<FolderLock> lock;
  WebKitNetworkSession* session = nullptr;
};

// It lives as long as the process unless endApp() lets it go: WebKit must not be torn down by
// static destructors.
AppSession& appSession() {
  static auto* state = new AppSession;
  return *state;
}

// Two instances of the app never share the data folder. With a session bus the application
// is unique and a second start hands itself to the first; without one both would run. The
// SQLite cookie store would survive that, since SQLite locks its file, but two network
// processes would each keep their own picture of local storage and the cache and overwrite
// each other's. So the second instance finds the folder locked and keeps nothing.
WebKitNetworkSession* makePersistentSession(const WebsiteDataFolders& folders,
                                            std::unique_ptr<FolderLock>& lock) {
  lock = std::make_unique<FolderLock>(folders.data);
  switch (lock->state()) {
    case FolderLock::State::held:
      break;
    case FolderLock::State::heldElsewhere:
      std::cerr << "Warning: another instance of the app uses the website data in "
                << folders.data.string()
                << "; this one keeps its cookies and storage only until it ends\n";
      lock.reset();
      return nullptr;
    case FolderLock::State::unavailable:
      std::cerr << "Warning: the website data cannot be kept (" << lock->error()
                << "); cookies and storage last only until the app ends\n";
      lock.reset();
      return nullptr;
  }
  const std::string data = folders.data.string();
  const std::string cache = folders.cache.string();
  WebKitNetworkSession* session = webkit_network_session_new(data.c_str(), cache.c_str());
  // A session with folders keeps its caches and storage there, but its cookies only in memory
  // unless it is given a cookie store of its own.
  const std::string cookies = (folders.data / kCookieFileName).string();
  webkit_cookie_manager_set_persistent_storage(webkit_network_session_get_cookie_manager(session),
                                               cookies.c_str(),
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  return session;
}

}  // namespace

WebsiteDataFolders userFolders(const std::string& applicationId) {
  return {std::filesystem::path(g_get_user_data_dir()) / applicationId,
          std::filesystem::path(g_get_user_cache_dir()) / applicationId};
}

WebsiteDataFolders foldersIn(const std::filesystem::path& folder) {
  return {folder / "data", folder / "cache"};
}

void setAppDataFolders(std::optional<WebsiteDataFolders> folders) {
  auto& state = appSession();
  if (state.session) {
    std::cerr << "Warning: the website data folders are set after the first web view; they "
                 "take effect on the next start\n";
    return;
  }
  state.folders = std::move(folders);
}

WebKitNetworkSession* app() {
  auto& state = appSession();
  if (!state.session && state.folders)
    state.session = makePersistentSession(*state.folders, state.lock);
  if (!state.session)
    state.session = webkit_network_session_new_ephemeral();
  return state.session;
}

void endApp() {
  auto& state = appSession();
  g_clear_object(&state.session);
  state.lock.reset();
}

WebKitNetworkSession* newPrivate() {
  return webkit_network_session_new_ephemeral();
}

}  // namespace platform::desktop::WebsiteDataSessions
