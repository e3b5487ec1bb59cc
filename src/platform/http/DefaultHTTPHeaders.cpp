/*
 * Builds the headers every request carries by default. preferredLanguages reads the first
 * non-empty locale variable and splits it on colons, as a LANGUAGE list is written. It turns each
 * POSIX name into a language tag and keeps each distinct tag other than C and POSIX, falling back
 * to en when none is left. makeDefaultHTTPHeaders then writes fixed accepted encodings, an
 * Accept-Language with falling qualities, and a User-Agent built from the main bundle's info
 * strings and the system version.
 */
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/Bundle.h"
#include "platform/http/HTTPClient.h"
#include "platform/system/SystemVersion.h"

namespace platform {

namespace {

constexpr std::size_t kMaximumAcceptedLanguages = 6;

// A POSIX locale name ("de_CH.UTF-8@euro") as a language tag ("de-CH").
std::string languageTag(std::string_view locale) {
  // When there is no suffix, find_first_of gives npos and substr keeps the whole name.
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::string tag(locale);
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

// The same source GLib's g_get_language_names() reads for messages: the first of these
// variables that is set and not empty.
std::string localeSetting() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0')
      return value;
  }
  return {};
}

std::string infoOrUnknown(const Bundle& bundle, std::string_view key) {
  return bundle.infoString(key).value_or("Unknown");
}

std::string userAgent() {
  const Bundle& bundle = Bundle::main();
  const auto shortVersion = bundle.infoString("CFBundleShortVersionString");
  const std::string version = shortVersion.value_or("Unknown");
  // A missing info string reads Unknown. The trailing library token also depends on the short
  // version, so it becomes Unknown when that version is absent.
  return infoOrUnknown(bundle, "CFBundleExecutable") + "/" + version + " (" +
         infoOrUnknown(bundle, "CFBundleIdentifier") +
         "; build:" + infoOrUnknown(bundle, "CFBundleVersion") + "; iOS " +
         SystemVersion::current().text() + ") " +
         (shortVersion ? "Alamofire/" + *shortVersion : std::string("Unknown"));
}

}  // namespace

std::vector<std::string> preferredLanguages() {
  std::vector<std::string> languages;
  const std::string setting = localeSetting();
  std::size_t start = 0;
  // The <= also reads the text after the last colon. For example, "de_CH:fr" gives de-CH, then fr,
  // after which start is 9 and the loop stops. An empty setting reads one empty piece and skips
  // it.
  while (start <= setting.size()) {
    const std::size_t end = std::min(setting.find(':', start), setting.size());
    std::string tag = languageTag(std::string_view(setting).substr(start, end - start));
    if (!tag.empty() && tag != "C" && tag != "POSIX" &&
        std::find(languages.begin(), languages.end(), tag) == languages.end()) {
      languages.push_back(std::move(tag));
    }
    start = end + 1;
  }
  if (languages.empty())
    languages.emplace_back("en");
  return languages;
}

HTTPHeaders makeDefaultHTTPHeaders(const std::vector<std::string>& preferredLanguages) {
  HTTPHeaders headers;
  headers["Accept-Encoding"] = "gzip;q=1.0, compress;q=0.5";

  std::string acceptLanguage;
  // Only the first six languages are sent, so no quality falls below 0.5.
  const std::size_t count = std::min(preferredLanguages.size(), kMaximumAcceptedLanguages);
  for (std::size_t index = 0; index < count; ++index) {
    if (index > 0)
      acceptLanguage += ", ";
    // Qualities go down from 1.0 in steps of 0.1, written with one decimal.
    const std::size_t tenths = 10 - index;
    // Index 0 gives 10 tenths, written as 1.0; index 2 gives 8 tenths, written as 0.8.
    acceptLanguage += preferredLanguages[index] + ";q=" + std::to_string(tenths / 10) + "." +
                      std::to_string(tenths % 10);
  }
  // An empty language list sets no Accept-Language header at all.
  if (!acceptLanguage.empty())
    headers["Accept-Language"] = acceptLanguage;

  headers["User-Agent"] = userAgent();
  return headers;
}

}  // namespace platform
