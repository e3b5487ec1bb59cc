#pragma once

#include <libsoup/soup.h>

#include "platform/glib/GObjectPtr.h"
#include "platform/http/HTTPClient.h"

namespace platform::soup {

// The shared cookie storage on a SoupCookieJar that accepts every cookie it is given. The
// jar decides, by its own domain and path rules, which cookies a request carries.
class SoupCookieStorage final : public HTTPCookieStorage {
 public:
  SoupCookieStorage();

  void setCookies(const std::vector<HTTPCookie>& cookies, const URL& url,
                  const std::optional<URL>& mainDocumentURL) override;
  std::vector<HTTPCookie> cookies(const URL& url) const override;

  SoupCookieJar* jar() const { return jar_.get(); }

 private:
  glib::GObjectPtr<SoupCookieJar> jar_;
};

}  // namespace platform::soup
