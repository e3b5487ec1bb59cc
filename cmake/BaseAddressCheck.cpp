// Run at configure time: whether the app itself accepts the built-in server address. The
// address arrives as hexadecimal digits so that no character of it needs quoting on the way.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/foundation/URL.h"

#ifndef BASE_ADDRESS_HEX
#error "BASE_ADDRESS_HEX must name the address in hexadecimal digits"
#endif

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return c - 'A' + 10;
}

}  // namespace

int main() {
  const std::string_view hex = BASE_ADDRESS_HEX;
  std::string address;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    address += static_cast<char>(hexValue(hex[i]) * 16 + hexValue(hex[i + 1]));

  const auto url = platform::URL::fromString(address);
  if (!url || !url->host()) {
    std::puts("the app cannot read it as a URL with a host");
    return 1;
  }
  return 0;
}
