#pragma once

#include <string>
#include <string_view>

// The fixed texts that the whole app shares, grouped by what they are for.
namespace Strings {

// A view of the empty literal, so that its data() is a terminated text like the others'.
inline constexpr std::string_view empty = "";  // NOLINT(readability-redundant-string-init)

namespace File {
namespace Name {
inline constexpr std::string_view config = "Config";
}  // namespace Name
namespace Extension {
inline constexpr std::string_view json = "json";
}  // namespace Extension
}  // namespace File

namespace AlertAction {
inline constexpr std::string_view ok = "OK";
inline constexpr std::string_view cancel = "Cancel";
}  // namespace AlertAction

namespace BoolValue {
inline constexpr std::string_view trueValue = "true";
}  // namespace BoolValue

namespace Endpoint {
// Built-in setting of the build: scheme and host of the firm's site, no trailing "/".
extern const std::string_view defaultBaseURL;
inline constexpr std::string_view device = "/intranet/rest/device/";
// The push-identifier registration address, built once on first read.
const std::string& oneSignalRegister();
}  // namespace Endpoint

namespace DictionaryKey {
inline constexpr std::string_view phpSessionId = "PHPSESSID";
inline constexpr std::string_view baseUrl = "base_url";
inline constexpr std::string_view pushNotificationsEnabled = "push_notifications_enabled";
inline constexpr std::string_view baseUrlHomeHost = "base_url_home_host";
}  // namespace DictionaryKey

namespace Networking {
inline constexpr std::string_view contentType = "content-type";
inline constexpr std::string_view applicationJson = "application/json";
inline constexpr std::string_view deviceType = "device_type";
inline constexpr std::string_view ios = "ios";
inline constexpr std::string_view deviceToken = "device_token";
}  // namespace Networking

namespace OneSignal {
// Built-in setting of the build: the firm's application identifier at the push service.
extern const std::string_view appId;
}  // namespace OneSignal

namespace Storyboard {
inline constexpr std::string_view main = "Main";
}  // namespace Storyboard

namespace ViewController {
inline constexpr std::string_view identifier = "ViewController";
}  // namespace ViewController

}  // namespace Strings
