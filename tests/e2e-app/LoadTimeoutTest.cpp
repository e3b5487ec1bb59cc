// A server that takes the connection and never answers: the load fails once its request's
// time-out has passed, like any other failure, so that an offline user gets the
// connection-lost view and its Reload button instead of a blank window for good. It runs in a
// network namespace of its own, like the offline test.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "AppTest.h"
#include "MainLoop.h"
#include "webshell/Helper.h"

namespace app_e2e {
namespace {

// A loopback port whose connections the kernel completes and nobody ever reads.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(fd_, 16) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() {
    if (fd_ >= 0)
      close(fd_);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  // Zero when the socket could not be made.
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

using AppOfflineTimeout = AppTest;

TEST_F(AppOfflineTimeout, AnUnansweredLoadFailsAfterItsTimeOut) {
  ASSERT_FALSE(Helper::isConnectedToNetwork())
      << "The system reports a network: this test must run in a network namespace with only "
         "loopback up, as ctest's app_e2e.AppOfflineTimeout runs it.";
  SilentServer silent;
  ASSERT_NE(silent.port(), 0) << "no loopback socket";

  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));

    // The time-out is shortened for the test; a new request's own is 60 seconds.
    platform::URLRequest request(*platform::URL::fromString(
        "http://127.0.0.1:" + std::to_string(silent.port()) + "/never.html"));
    request.timeoutInterval = std::chrono::seconds(2);
    page->refreshControl->beginRefreshing();
    page->loadRequest(request);
    ASSERT_TRUE(waitUntil([&] {
      return !page->connectionLostView->isHidden() && !page->refreshControl->isRefreshing();
    })) << "the unanswered load never failed";
    EXPECT_TRUE(page->wkWebView->isHidden());
  }));
}

}  // namespace
}  // namespace app_e2e
