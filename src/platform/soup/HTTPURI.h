#pragma once

#include <glib.h>

#include <memory>
#include <string>

namespace platform::soup {

struct GUriUnref {
  void operator()(GUri* uri) const {
    if (uri != nullptr)
      g_uri_unref(uri);
  }
};
using GUriPtr = std::unique_ptr<GUri, GUriUnref>;

// The address parsed the way libsoup parses HTTP addresses, keeping its encoded path and
// query exactly as written; null (with the reason in *error, if given) when it does not parse.
GUriPtr parseHTTPURI(const std::string& text, GError** error = nullptr);

}  // namespace platform::soup
