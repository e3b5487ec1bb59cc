#pragma once

#include <string>

#include "platform/http/HTTPTypes.h"

// Registers the device's push token with the configured server. Nothing in the app calls it
// yet; it is offered to any caller.
class ASPushNotificationsService {
 public:
  ASPushNotificationsService() = default;

  // Posts the token to the configured base address followed by "/intranet/rest/device/";
  // nothing without a configured base address.
  void registerPushNotificationWithDeviceToken(const std::string& deviceToken);
  void deviceTokenResponseHandler(const platform::JSONResponse& response);
};
