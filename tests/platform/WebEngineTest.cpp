// What every engine owes its client, stated once in the engine's public surface: each
// question is answered exactly once, also when the client drops it or is gone.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/headless/HeadlessWebEngine.h"

namespace {

using namespace platform;
using headless::HeadlessWebEngine;

// A client that takes every question and lets it go unanswered.
class DroppingClient : public WebEngine::Client {
 public:
  void engineDecidePolicy(const WKNavigationAction&,
                          std::function<void(WKNavigationActionPolicy)>) override {}
  void engineDidStartProvisionalNavigation() override { ++starts; }
  void engineDidCommit() override {}
  void engineDidFinish() override {}
  void engineDidFail(const NSError&, LoadPhase) override {}
  void engineContentProcessDidTerminate() override {}
  NewWindow engineCreateWebView(const WKWebViewConfiguration&, const WKNavigationAction&,
                                const WKWindowFeatures&) override {
    return {};
  }
  void engineDidClose() override {}
  void engineRunAlert(const std::string&, const WKFrameInfo&, std::function<void()>) override {}
  void engineRunConfirm(const std::string&, const WKFrameInfo&,
                        std::function<void(bool)>) override {}

  int starts = 0;
};

TEST(WebEngineTest, QuestionsTheClientDropsOrCannotHearAreAnsweredOnceWithTheFallback) {
  for (const bool withClient : {true, false}) {
    SCOPED_TRACE(withClient ? "dropped by the client" : "no client");
    DroppingClient client;
    const auto engine = std::make_shared<HeadlessWebEngine>(WKWebViewConfiguration{});
    if (withClient)
      engine->setClient(&client);

    engine->activateLink("https://intranet.test/next");
    int alerts = 0;
    std::vector<bool> confirms;
    engine->runAlert("hello", "https://intranet.test/", [&] { ++alerts; });
    engine->runConfirm("sure?", "https://intranet.test/", [&](bool ok) { confirms.push_back(ok); });
    DispatchQueue::drainMain();

    // A navigation nobody decides is cancelled: nothing loads.
    EXPECT_EQ(engine->decisions(), withClient ? std::vector{WKNavigationActionPolicy::cancel}
                                              : std::vector<WKNavigationActionPolicy>{});
    EXPECT_TRUE(engine->loadedRequests().empty());
    EXPECT_EQ(client.starts, 0);
    // A panel nobody answers is dismissed, so the page does not wait for ever.
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(confirms, std::vector{false});
  }
}

TEST(WebEngineTest, ARequestWithoutAnAddressLoadsNothing) {
  DroppingClient client;
  const auto engine = std::make_shared<HeadlessWebEngine>(WKWebViewConfiguration{});
  engine->setClient(&client);
  engine->load(URLRequest{});
  EXPECT_TRUE(engine->decisions().empty());
  EXPECT_TRUE(engine->loadedRequests().empty());
}

}  // namespace
