#pragma once

#include <webkit/webkit.h>

#include <filesystem>

namespace platform::desktop {

// The network sessions (cookies, caches, storage) of the desktop's web views.
namespace WebsiteDataSessions {

// Keeps the app's website data in this folder from now on; call before the first web view
// is made. Without it the app's session is ephemeral, so every run starts alike.
void setAppDataFolder(std::filesystem::path folder);

// The one session of all the app's web views: the default website data store.
WebKitNetworkSession* app();

// A new ephemeral session that shares nothing with the app or with other such sessions
// (the in-app browser sheet). The caller owns the returned reference.
WebKitNetworkSession* newPrivate();

}  // namespace WebsiteDataSessions

}  // namespace platform::desktop
