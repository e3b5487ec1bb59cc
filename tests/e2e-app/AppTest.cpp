#include "AppTest.h"

#include "MainLoop.h"
#include "PageScripts.h"

namespace app_e2e {

::testing::AssertionResult firstPageLoaded(ViewController& page) {
  if (!waitUntil([&] {
        return page.activityIndicatorView && !page.activityIndicatorView->isAnimating();
      })) {
    return ::testing::AssertionFailure() << "the first page's spinner never stopped";
  }
  // The page's start address is the server's root, which the site sends on to its home page.
  return waitForPage(page, "/index.html");
}

}  // namespace app_e2e
