#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "configuration/Strings.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIStoryboard.h"
#include "webshell/ViewController.h"

int main(int argc, char** argv) {
  platform::UIStoryboard::registerViewControllerClass<ViewController>("ViewController");

  // The associated domains name the host of the built-in server address, alone and with any
  // path; only its addresses arrive as universal links.
  if (const auto server = platform::URL::fromString(Strings::Endpoint::defaultBaseURL);
      server && server->host()) {
    platform::UIApplication::shared().setAssociatedDomains(
        {*server->host(), *server->host() + "/*"});
  }

  platform::UIApplicationMain(argc, argv, [] { return std::make_shared<AppDelegate>(); });
  return 0;
}
