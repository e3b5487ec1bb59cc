#include "configuration/Strings.h"
#include "webshell/Network.h"
#include "webshell/ViewController.h"

void ViewController::registerPlayerIdIfSessionCookie(
    const std::vector<platform::HTTPCookie>& cookies) {
  // Every session cookie (one per domain or path) starts a registration of its own.
  for (const auto& cookie : cookies) {
    if (cookie.name == Strings::DictionaryKey::phpSessionId)
      Network::registerPushPlayerId(cookies);
  }
}
