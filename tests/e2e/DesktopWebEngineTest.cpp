// The desktop engine against the real WebKitGTK and pages served on loopback.

#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "platform/Backend.h"
#include "platform/desktop/SwipeDevices.h"
#include "platform/desktop/WebsiteDataSessions.h"

namespace {

using namespace platform;
using namespace desktop_testing;
using testing_support::LoopbackServer;
using Events = std::vector<std::string>;

// Each test gets its own loopback server and recorder. Engines are locals of the test body, so
// they are destroyed before the client they point to.
class DesktopWebEngineTest : public ::testing::Test {
 protected:
  URLRequest request(const std::string& path) const {
    // Dereferences the parsed URL, so the server's address must parse.
    return URLRequest(*URL::fromString(server.url(path)));
  }
  std::string address(const std::string& path) const { return server.url(path); }

  // Counts at least, not exactly, so a wait for the nth load also passes if more have finished by
  // the time it is checked.
  bool finishedLoads(const RecordingClient& recorder, long count) const {
    return std::count(recorder.events.begin(), recorder.events.end(), "finish") >= count;
  }

  LoopbackServer server;
  RecordingClient client;
};

// The first load is of type other, with a main target frame and no source frame. The scripted
// click is linkActivated with the first page as its source. Both keep the order decide, start,
// commit, finish even with deferred decisions.
TEST_F(DesktopWebEngineTest, ReportsLoadsAndScriptClicksInWebKitOrderWithLaterDecisions) {
  server.respond("/first", page("<a id='next' href='/next'>next</a>"));
  server.respond("/next", page("<p>next</p>"));
  // Decisions come on a later main-loop turn, so the order checked below does not rely on answers
  // given inside the callback.
  client.answerLater = true;
  const auto engine = makeEngine();
  engine->setClient(&client);

  engine->load(request("/first"));
  ASSERT_TRUE(waitFor([&] { return finishedLoads(client, 1); }));
  EXPECT_EQ(client.events,
            (Events{"decide other " + address("/first"), "start", "commit", "finish"}));
  ASSERT_TRUE(client.decidedActions[0].targetFrame.has_value());
  EXPECT_TRUE(client.decidedActions[0].targetFrame->isMainFrame);
  EXPECT_FALSE(client.decidedActions[0].sourceFrame.has_value());

  runScript(*engine, "document.getElementById('next').click()");
  ASSERT_TRUE(waitFor([&] { return finishedLoads(client, 2); }));
  // Skips the four events of the first load.
  EXPECT_EQ(Events(client.events.begin() + 4, client.events.end()),
            (Events{"decide linkActivated " + address("/next"), "start", "commit", "finish"}));
  const WKNavigationAction& click = client.decidedActions[1];
  ASSERT_TRUE(click.targetFrame.has_value());
  ASSERT_TRUE(click.sourceFrame.has_value());
  EXPECT_EQ(click.sourceFrame->request.url->absoluteString(), address("/first"));
  EXPECT_EQ(engine->url()->absoluteString(), address("/next"));
  EXPECT_TRUE(engine->canGoBack());
}

TEST_F(DesktopWebEngineTest, CancelledNavigationNeitherStartsNorLeavesThePage) {
  server.respond("/first", page("<a id='away' href='/blocked'>away</a>"));
  // Only the blocked address is cancelled; the initial load of /first is still allowed.
  client.policy = [this](const WKNavigationAction& action) {
    return action.request.url->absoluteString() == address("/blocked")
               ? WKNavigationActionPolicy::cancel
               : WKNavigationActionPolicy::allow;
  };
  const auto engine = makeEngine();
  engine->setClient(&client);
  engine->load(request("/first"));
  ASSERT_TRUE(waitFor([&] { return finishedLoads(client, 1); }));

  runScript(*engine, "document.getElementById('away').click()");
  // Waits for the click's decide event, the fifth event.
  ASSERT_TRUE(waitFor([&] { return client.events.size() > 4; }));
  // Lets any start or commit the engine might still send arrive first, so their absence below
  // means something.
  roundTrip(*engine);

  EXPECT_EQ(Events(client.events.begin() + 4, client.events.end()),
            (Events{"decide linkActivated " + address("/blocked")}));
  EXPECT_EQ(engine->url()->absoluteString(), address("/first"));
  // The cancelled request never reached the server.
  for (const auto& received : server.requests())
    EXPECT_NE(received.path, "/blocked");
}

// Against a closed port the load fails before commit: the events are decide, start and a
// provisional failure, with no finish.
TEST_F(DesktopWebEngineTest, RefusedConnectionIsAProvisionalFailureWithoutFinish) {
  std::string refused;
  {
    // A port that was just free and is closed again refuses connections.
    LoopbackServer closed;
    // The server is destroyed at the closing brace, leaving its port shut.
    refused = closed.url("/");
  }
  const auto engine = makeEngine();
  engine->setClient(&client);
  engine->load(URLRequest(*URL::fromString(refused)));
  ASSERT_TRUE(waitFor([&] { return !client.errors.empty(); }));
  // Lets any late event arrive before the count is checked.
  roundTrip(*engine);

  // The app reads no error, so WebKit's own is passed on.
  ASSERT_EQ(client.events.size(), 3u);
  EXPECT_EQ(client.events[0], "decide other " + refused);
  EXPECT_EQ(client.events[1], "start");
  // rfind from position 0 is a starts-with test; the full event is printed on failure.
  EXPECT_EQ(client.events[2].rfind("fail provisional ", 0), 0u) << client.events[2];
  EXPECT_FALSE(client.errors[0].localizedDescription.empty());
}

// The popup's engine is made from the configuration WebKit handed over, so it is related to the
// opener and shares its network session. Closing the popup reports only to the popup's own client.
TEST_F(DesktopWebEngineTest, WindowOpenMakesARelatedEngineAndWindowCloseReportsClose) {
  server.respond("/opener", page("<p>opener</p>"));
  server.respond("/popup", page("<p>popup</p>"));
  const auto engine = makeEngine();
  engine->setClient(&client);
  engine->load(request("/opener"));
  ASSERT_TRUE(waitFor([&] { return finishedLoads(client, 1); }));

  RecordingClient popupClient;
  std::shared_ptr<desktop::DesktopWebEngine> popup;
  std::shared_ptr<WebEngine> relatedEngine;
  client.createWindow = [&](const WKWebViewConfiguration& configuration,
                            const WKNavigationAction&) {
    // lock() yields null if the opener is already gone, which would fail the comparison below.
    relatedEngine = configuration.relatedEngine.lock();
    popup = makeEngine(configuration);
    popup->setClient(&popupClient);
    return WebEngine::Client::NewWindow{popup, popup};
  };
  runScript(*engine, "window.open('/popup')");
  // The popup's first load finishing shows that it was created and attached to its recorder.
  ASSERT_TRUE(waitFor([&] { return finishedLoads(popupClient, 1); }));

  EXPECT_EQ(client.events.back(), "create " + address("/popup"));
  const WKNavigationAction& opening = client.decidedActions.back();
  // An action that opens a new window has no target frame yet.
  EXPECT_FALSE(opening.targetFrame.has_value());
  EXPECT_EQ(opening.navigationType, WKNavigationType::other);
  EXPECT_EQ(relatedEngine, engine);
  EXPECT_EQ(popupClient.events,
            (Events{"decide other " + address("/popup"), "start", "commit", "finish"}));
  EXPECT_EQ(webkit_web_view_get_network_session(popup->webView()),
            webkit_web_view_get_network_session(engine->webView()));

  runScript(*popup, "window.close()");
  ASSERT_TRUE(waitFor([&] { return popupClient.saw("close"); }));
  // The opener stays open and hears nothing of the close.
  EXPECT_FALSE(client.saw("close"));
}

// Each panel blocks the page's script until its deferred answer arrives, so the title is set only
// after all three are answered. confirmAnswer accepts only "first?", so [true,false].join() gives
// "true,false".
TEST_F(DesktopWebEngineTest, ScriptPanelsWaitForTheClientsAnswers) {
  server.respond("/panels", page("<p>panels</p>"));
  client.answerLater = true;
  client.confirmAnswer = [](const std::string& message) { return message == "first?"; };
  const auto engine = makeEngine();
  engine->setClient(&client);
  engine->load(request("/panels"));
  ASSERT_TRUE(waitFor([&] { return finishedLoads(client, 1); }));

  runScript(*engine,
            "alert('hello'); document.title = [confirm('first?'), confirm('second?')].join()");
  ASSERT_TRUE(waitFor([&] {
    // The title is null until the page has set one.
    const char* title = webkit_web_view_get_title(engine->webView());
    return title != nullptr && std::string(title) == "true,false";
  }));
  EXPECT_EQ(Events(client.events.begin() + 4, client.events.end()),
            (Events{"alert hello", "confirm first?", "confirm second?"}));
  ASSERT_EQ(client.panelFrames.size(), 3u);
  // Each panel frame carries the request of the page that opened the panel.
  EXPECT_EQ(client.panelFrames[0].request.url->absoluteString(), address("/panels"));
}

// The display's own answer again after a test that assumed one.
struct AssumedSwipeDevices {
  explicit AssumedSwipeDevices(bool present) { desktop::SwipeDevices::assumePresent(present); }
  ~AssumedSwipeDevices() { desktop::SwipeDevices::assumePresent(std::nullopt); }
  // Not copyable, so each assumption is undone exactly once.
  AssumedSwipeDevices(const AssumedSwipeDevices&) = delete;
  AssumedSwipeDevices& operator=(const AssumedSwipeDevices&) = delete;
};

// Reads WebKit's own setting, which is what the engine passed down, not what it was asked for.
bool webKitGestures(const desktop::DesktopWebEngine& engine) {
  return webkit_settings_get_enable_back_forward_navigation_gestures(
      webkit_web_view_get_settings(engine.webView()));
}

// The engine is asked for gestures, but WebKit's setting stays off until a swipe device exists and
// turns on once one is added.
TEST_F(DesktopWebEngineTest, SwipeGesturesNeedSomethingToSwipeWith) {
  const auto engine = makeEngine();
  engine->setAllowsBackForwardNavigationGestures(true);
  GtkWindow* window = GTK_WINDOW(gtk_window_new());
  gtk_window_set_child(window, GTK_WIDGET(engine->webView()));

  // The virtual display has a mouse and a keyboard only: no snapshots for swipes that
  // cannot come.
  ASSERT_FALSE(desktop::SwipeDevices::present());
  EXPECT_FALSE(webKitGestures(*engine));
  {
    const AssumedSwipeDevices touchpad(true);
    // As when a touchpad is plugged in.
    g_signal_emit_by_name(
        gdk_display_get_default_seat(gdk_display_get_default()), "device-added",
        gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    EXPECT_TRUE(webKitGestures(*engine));
  }
  // The assumption was already undone at the end of the block above.
  gtk_window_destroy(window);
}

// With gestures on, destroying the window around the view must not stop the view from loading the
// next page.
TEST_F(DesktopWebEngineTest, AViewWithGesturesNavigatesOutsideAnyWindow) {
  server.respond("/first", page("<p>first</p>"));
  server.respond("/second", page("<p>second</p>"));
  // Held for the whole test so gestures stay enabled.
  const AssumedSwipeDevices touchpad(true);
  const auto engine = makeEngine();
  engine->setClient(&client);
  engine->setAllowsBackForwardNavigationGestures(true);
  GtkWindow* window = GTK_WINDOW(gtk_window_new());
  gtk_window_set_child(window, GTK_WIDGET(engine->webView()));
  gtk_window_present(window);
  engine->load(request("/first"));
  ASSERT_TRUE(waitFor([&] { return finishedLoads(client, 1); }));
  EXPECT_TRUE(webKitGestures(*engine));

  // As a screen popped off, or the app's window closed, while the page goes on.
  gtk_window_destroy(window);
  engine->load(request("/second"));
  ASSERT_TRUE(waitFor([&] { return finishedLoads(client, 2); }));
  EXPECT_EQ(engine->url()->absoluteString(), address("/second"));
}

TEST_F(DesktopWebEngineTest, CookiesSetByAPageAreInTheDefaultStore) {
  server.respond("/cookie", page("<script>document.cookie = 'desktop_test=abc; path=/'</script>"));
  const auto engine = makeEngine();
  engine->setClient(&client);
  engine->load(request("/cookie"));
  ASSERT_TRUE(waitFor([&] { return finishedLoads(client, 1); }));

  std::optional<HTTPCookie> found;
  // Polled because the page hands its cookie to the store after the load finishes. found keeps the
  // last cookie named desktop_test.
  ASSERT_TRUE(readCookiesUntil(desktop::WebsiteDataSessions::app(), [&](const auto& cookies) {
    for (const auto& cookie : cookies) {
      if (cookie.name == "desktop_test")
        found = cookie;
    }
    return found.has_value();
  }));
  // Compared field by field, so the name, value, host and path the page set must all arrive
  // unchanged.
  EXPECT_EQ(*found,
            (HTTPCookie{"desktop_test", "abc", "127.0.0.1", "/", false, false, std::nullopt}));
}

}  // namespace
