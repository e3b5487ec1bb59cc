#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/URL.h"
#include "platform/webkit/WKTypes.h"

// What a navigation decision does besides allowing or cancelling.
enum class OutwardAction {
  none,
  openInSystem,         // hand the address to the system's opener
  presentBrowserSheet,  // show the address in the in-app browser sheet
};

struct NavigationDecision {
  platform::WKNavigationActionPolicy policy;
  OutwardAction action;

  friend bool operator==(const NavigationDecision&, const NavigationDecision&) = default;
};

// Decides a navigation from its inputs alone: links of the firm's site stay, mail links go to
// the system, other web links open in the in-app browser sheet, anything else is cancelled.
// Only link activations are judged. canOpenURL is the system's answer for an address.
NavigationDecision decideNavigationPolicy(
    platform::WKNavigationType navigationType, const std::optional<platform::URL>& url,
    const std::optional<std::string>& homeHost,
    const std::function<bool(const platform::URL&)>& canOpenURL);
