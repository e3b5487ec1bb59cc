#include "app/ASPushNotificationsService.h"

#include "configuration/ASConfigService.h"
#include "configuration/Strings.h"
#include "platform/foundation/Console.h"
#include "platform/http/HTTPClient.h"

using namespace platform;

void ASPushNotificationsService::registerPushNotificationWithDeviceToken(
    const std::string& deviceToken) {
  const auto baseURL = ASConfigService::shared()->baseURL();
  if (!baseURL)
    return;
  // Plain text concatenation: a base address ending in "/" gives a doubled slash.
  const auto address =
      URL::fromString(baseURL->absoluteString() + std::string(Strings::Endpoint::device));
  if (!address)
    return;

  // The server expects this content type although the body is form-encoded.
  const HTTPHeaders headers = {{std::string(Strings::Networking::contentType),
                                std::string(Strings::Networking::applicationJson)}};
  const Parameters parameters = {
      {std::string(Strings::Networking::deviceType), std::string(Strings::Networking::ios)},
      {std::string(Strings::Networking::deviceToken), deviceToken}};

  // The status code is not checked: an error status with a JSON body still prints that body.
  // The service holds no state, so the handler needs nothing of this instance.
  HTTPClient::defaultClient()
      .request(*address, HTTPMethod::post, parameters, ParameterEncoding::url, headers)
      ->responseJSON([](const JSONResponse& response) {
        ASPushNotificationsService().deviceTokenResponseHandler(response);
      });
}

void ASPushNotificationsService::deviceTokenResponseHandler(const JSONResponse& response) {
  const auto* value = response.value();
  Console::print("registerPushNotificationWithDeviceToken result: " + (value ? value->dump() : ""));
}
