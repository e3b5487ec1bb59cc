/*
 * Writes console lines to standard output, flushing each one, and builds the quoted debug form
 * byte by byte.
 */
#include "platform/foundation/Console.h"

#include <cstdio>
#include <iostream>

namespace platform::Console {

void print(std::string_view text) {
  std::cout << text << '\n' << std::flush;
}

void debugPrint(std::string_view text) {
  print(debugDescription(text));
}

std::string debugDescription(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\'':
        out += "\\'";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\0':
        out += "\\0";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char escaped[12];
          std::snprintf(escaped, sizeof escaped, "\\u{%X}", c);
          out += escaped;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace platform::Console
