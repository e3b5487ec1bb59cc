#pragma once

#include <libsoup/soup.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/glib/GObjectPtr.h"
#include "platform/http/HTTPClient.h"
#include "platform/http/RequestEncoding.h"

namespace platform::soup {

// One exchange on a SoupSession. It keeps itself alive until the exchange has ended, and
// everything it does happens on the main loop (GLib's default main context).
class SoupDataRequest final : public DataRequest,
                              public std::enable_shared_from_this<SoupDataRequest> {
 public:
  // Starts sending the request at once.
  static std::shared_ptr<SoupDataRequest> start(SoupSession* session,
                                                const EncodedRequest& request);

  DataRequest& validate() override;
  void responseJSON(std::function<void(const JSONResponse&)> handler) override;

 private:
  struct Outcome {
    std::optional<int> status;
    std::optional<std::string> body;
    std::optional<std::string> transportError;
  };
  using Handler = std::function<void(const JSONResponse&)>;

  SoupDataRequest() = default;
  void send(SoupSession* session, const EncodedRequest& request);
  static void onSent(GObject* source, GAsyncResult* result, gpointer data);
  void finish(Outcome outcome);
  JSONResponse jsonResponse() const;

  glib::GObjectPtr<SoupMessage> message_;
  bool validateStatus_ = false;
  std::optional<Outcome> outcome_;
  std::vector<Handler> handlers_;
};

}  // namespace platform::soup
