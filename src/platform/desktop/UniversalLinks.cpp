/*
 * Decides whether an outside address belongs to the app. It parses the address and compares its
 * host, ignoring letter case, with the host part of each associated domain. The result is the
 * parsed URL, or a refusal message that names the address.
 */
#include "platform/desktop/UniversalLinks.h"

#include <algorithm>
#include <cctype>

namespace platform::desktop {

namespace {

// std::tolower is given an unsigned char, because passing a negative char is undefined behaviour.
std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

UniversalLinkCheck checkUniversalLink(const std::string& address,
                                      const std::vector<std::string>& associatedDomains) {
  if (associatedDomains.empty()) {
    return {std::nullopt, "Refusing " + address + ": the app has no associated domains"};
  }
  const auto url = URL::fromString(address);
  const bool web = url && url->isWebAddress();
  if (web && url->host()) {
    for (const auto& domain : associatedDomains) {
      const std::string host = domain.substr(0, domain.find('/'));
      if (lowercase(*url->host()) == lowercase(host))
        return {url, {}};
    }
  }
  // The refusal names only the first domain's host, even when there are several.
  const std::string appHost =
      associatedDomains.front().substr(0, associatedDomains.front().find('/'));
  return {std::nullopt, "Refusing " + address + ": not an address of " + appHost};
}

}  // namespace platform::desktop
