#include "webshell/NavigationPolicy.h"

using platform::WKNavigationActionPolicy;

namespace {

constexpr std::string_view kMailTest = "mailto:";
constexpr std::string_view kWebTest = "http";

constexpr NavigationDecision kAllow{WKNavigationActionPolicy::allow, OutwardAction::none};

}  // namespace

NavigationDecision decideNavigationPolicy(
    platform::WKNavigationType navigationType, const std::optional<platform::URL>& url,
    const std::optional<std::string>& homeHost,
    const std::function<bool(const platform::URL&)>& canOpenURL) {
  if (navigationType != platform::WKNavigationType::linkActivated)
    return kAllow;
  if (!url)
    return kAllow;
  if (!homeHost || homeHost->empty())
    return kAllow;

  // The site test looks at the host alone, never at the path, query or scheme.
  if (url->host() && url->host()->find(*homeHost) != std::string::npos)
    return kAllow;

  const std::string& text = url->absoluteString();
  if (text.find(kMailTest) != std::string::npos && canOpenURL(*url)) {
    return {WKNavigationActionPolicy::allow, OutwardAction::openInSystem};
  }

  if (text.find(kWebTest) != std::string::npos) {
    const auto reparsed = platform::URL::fromString(text);
    // The browser sheet takes only web addresses; "http" inside another scheme's text does
    // not make one.
    if (reparsed && url->isWebAddress() && canOpenURL(*reparsed)) {
      return {WKNavigationActionPolicy::allow, OutwardAction::presentBrowserSheet};
    }
  }
  return {WKNavigationActionPolicy::cancel, OutwardAction::none};
}
