/*
 * Parses text into an owned GUri with libsoup's HTTP flags; the result is null when parsing fails.
 */
#include "platform/soup/HTTPURI.h"

#include <libsoup/soup.h>

namespace platform::soup {

GUriPtr parseHTTPURI(const std::string& text, GError** error) {
  return GUriPtr(g_uri_parse(text.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), error));
}

}  // namespace platform::soup
