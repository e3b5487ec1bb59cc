#pragma once

#include <webkit/webkit.h>

#include <filesystem>
#include <optional>
#include <string>

namespace platform::desktop {

// Where a network session keeps its website data.
struct WebsiteDataFolders {
  // Cookies (in a SQLite store), local storage and other databases.
  std::filesystem::path data;
  std::filesystem::path cache;
};

// The network sessions (cookies, caches, storage) of the desktop's web views.
namespace WebsiteDataSessions {

// The user's own folders of the app: its application identifier under the XDG data home and
// under the XDG cache home.
WebsiteDataFolders userFolders(const std::string& applicationId);
// One folder of the user's choice, with the data and the cache side by side in it.
WebsiteDataFolders foldersIn(const std::filesystem::path& folder);

// Where the app's session keeps its website data from now on, or nothing for an ephemeral
// session; call before the first web view. Until then the app's session is ephemeral, so
// that code that makes web views without running the app keeps nothing.
void setAppDataFolders(std::optional<WebsiteDataFolders> folders);

// The one session of all the app's web views: the default website data store.
WebKitNetworkSession* app();

// Lets the app's session go once its web views have gone, so that its network process closes
// the stores, and lets the data folders go to another instance. A later app() starts anew.
void endApp();

// A new ephemeral session that shares nothing with the app or with other such sessions
// (the in-app browser sheet). The caller owns the returned reference.
WebKitNetworkSession* newPrivate();

}  // namespace WebsiteDataSessions

}  // namespace platform::desktop
