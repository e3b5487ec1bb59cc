/*
 * Posts the push client's subscription identifier to the registration endpoint, with the given
 * cookies stored for that address first. Any failure of the request is printed to the console.
 */
#include "webshell/Network.h"

#include "configuration/Strings.h"
#include "platform/foundation/Console.h"
#include "platform/http/HTTPClient.h"
#include "platform/push/OneSignal.h"

void Network::registerPushPlayerId(const std::vector<platform::HTTPCookie>& cookies) {
  const auto state = platform::OneSignal::getPermissionSubscriptionState();
  // Without a subscription state or a user id there is nothing to post, and nothing here tries
  // again later.
  if (!state || !state->subscriptionStatus.userId)
    return;

  const platform::Parameters parameters = {{"player-id", *state->subscriptionStatus.userId}};
  const auto address = platform::URL::fromString(Strings::Endpoint::oneSignalRegister());
  if (!address)
    return;

  auto& client = platform::HTTPClient::defaultClient();
  // The cookies are set for the endpoint's address before the request so it can go out with them;
  // with no cookie storage the post is still sent, without them.
  if (const auto storage = client.cookieStorage()) {
    storage->setCookies(cookies, *address, std::nullopt);
  }
  // A status outside 200-299 is a failure too: an error page must not pass for a
  // registration.
  client
      .request(*address, platform::HTTPMethod::post, parameters, platform::ParameterEncoding::json,
               {})
      ->validate()
      .responseJSON(&Network::playerIdResponseHandler);
}

// Only an error is printed; a successful response body is ignored.
void Network::playerIdResponseHandler(const platform::JSONResponse& response) {
  if (const auto* error = response.error())
    platform::Console::print(error->description);
}
