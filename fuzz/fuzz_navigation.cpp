// The navigation decision over any address text. The input is three parts split at the
// first two line breaks:
//   the address text,
//   the home host (no second line: there is none),
//   options: the first byte picks the navigation type, the second's lowest bit is the
//   system's answer to "can open" (no options: a link, and the system can open it).
#include <array>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "webshell/NavigationPolicy.h"

using namespace platform;
using fuzz_support::require;

namespace {

// The first option byte indexes this array modulo its six entries, so every byte picks a type:
// byte 7 gives 7 % 6 = 1, formSubmitted.
constexpr std::array kTypes = {
    WKNavigationType::linkActivated,   WKNavigationType::formSubmitted,
    WKNavigationType::backForward,     WKNavigationType::reload,
    WKNavigationType::formResubmitted, WKNavigationType::other,
};

// more records whether a line break followed the last line taken; once none did, every further
// call gives nothing. "a\nb" gives "a", then "b", then nothing, while "a" gives "a", then nothing.
std::optional<std::string_view> takeLine(std::string_view& input, bool& more) {
  if (!more)
    return std::nullopt;
  const auto end = input.find('\n');
  const auto line = input.substr(0, end);
  more = end != std::string_view::npos;
  input = more ? input.substr(end + 1) : std::string_view();
  return line;
}

// A URL keeps its text exactly, and its parts are consistent with that text.
void checkURL(std::string_view text, const std::optional<URL>& url) {
  if (!url)
    return;
  require(!text.empty(), "empty text makes no URL");
  require(url->absoluteString() == text, "a URL keeps its text exactly as given");
  for (const char c : url->scheme())
    require(!(c >= 'A' && c <= 'Z'), "the scheme is lower-cased");
  if (url->host())
    require(!url->host()->empty(), "a host, when there is one, is not empty");
  // Reparsing the URL's own text must give an equal URL with the same scheme and host.
  const auto again = URL::fromString(url->absoluteString());
  require(
      again && *again == *url && again->scheme() == url->scheme() && again->host() == url->host(),
      "a URL's own text parses to the same URL");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto input = fuzz_support::asText(data, size);
  bool more = true;
  // more starts true, so the first call always returns a line, possibly empty.
  const auto text = *takeLine(input, more);
  const auto homeLine = takeLine(input, more);
  // Options exist only when a line break followed the home line; otherwise they are empty and the
  // defaults apply.
  const auto options = more ? input : std::string_view();

  const auto type = options.empty() ? WKNavigationType::linkActivated
                                    : kTypes[static_cast<uint8_t>(options[0]) % kTypes.size()];
  // With fewer than two option bytes, the system answers yes.
  const bool systemCanOpen = options.size() < 2 || (static_cast<uint8_t>(options[1]) & 1) != 0;
  const std::optional<std::string> homeHost =
      homeLine ? std::optional<std::string>(*homeLine) : std::nullopt;

  const auto url = URL::fromString(text);
  checkURL(text, url);

  int asked = 0;
  // Counting calls lets the checks below tell whether the decision consulted the system, and each
  // address offered to it is checked like the parsed one.
  const auto canOpenURL = [&](const URL& address) {
    ++asked;
    checkURL(address.absoluteString(), address);
    return systemCanOpen;
  };
  const auto decision = decideNavigationPolicy(type, url, homeHost, canOpenURL);

  if (decision.action != OutwardAction::none) {
    require(decision.policy == WKNavigationActionPolicy::allow,
            "a decision with an outward action always allows");
    require(systemCanOpen && asked > 0, "an outward action needs the system's yes");
  }
  // A navigation that is not a link, or one with no URL, must be allowed untouched and without
  // asking the system.
  if (!url || type != WKNavigationType::linkActivated) {
    require(decision.policy == WKNavigationActionPolicy::allow &&
                decision.action == OutwardAction::none,
            "a missing URL or a navigation other than a link is allowed with no action");
    require(asked == 0, "the system is not asked about navigations that are not judged");
  }
  // An empty home host is treated like no home host.
  if (!homeHost || homeHost->empty()) {
    require(decision.policy == WKNavigationActionPolicy::allow &&
                decision.action == OutwardAction::none,
            "without a home host every navigation is allowed with no action");
  }
  // Reaching here with an outward action means the check above passed, so url is present.
  if (decision.action == OutwardAction::presentBrowserSheet)
    require(url->scheme() == "http" || url->scheme() == "https",
            "the browser sheet gets only web addresses");
  if (decision.action == OutwardAction::openInSystem)
    require(text.find("mailto:") != std::string_view::npos, "only mail addresses go to the system");
  // The home host matches by substring, not equality: home host "corp" covers
  // "intranet.corp.example".
  if (url && url->host() && homeHost && !homeHost->empty() &&
      url->host()->find(*homeHost) != std::string::npos) {
    require(decision.policy == WKNavigationActionPolicy::allow &&
                decision.action == OutwardAction::none,
            "the firm's own links stay in the web view");
  }
  return 0;
}
