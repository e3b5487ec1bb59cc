#pragma once

#include <string>
#include <string_view>

#include "platform/http/HTTPTypes.h"

namespace platform {

// Percent-encodes text for a form or query component: every UTF-8 byte becomes "%XX"
// (upper-case hex) except ASCII letters, digits and "-._~/?", which stay as they are.
std::string percentEncodeFormComponent(std::string_view text);

// The parameters as form text: "key=value" entries joined by "&", top-level keys in
// ascending order of their character codes. Strings are written as they are, booleans as
// "1"/"0", other scalars as their JSON text; a nested object adds "key[member]" entries and
// an array "key[]" entries. Anything but an object gives empty text.
std::string formURLEncode(const Parameters& parameters);

}  // namespace platform
