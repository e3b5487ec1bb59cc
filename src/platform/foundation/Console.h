#pragma once

#include <string>
#include <string_view>

namespace platform {

// Every console message is one line on standard output, plain or in debug form.
namespace Console {

// The text unchanged, then a line break.
void print(std::string_view text);
// The text in double quotes with quotes, backslashes and control characters escaped.
void debugPrint(std::string_view text);
// What debugPrint writes, without the line break.
std::string debugDescription(std::string_view text);

}  // namespace Console

}  // namespace platform
