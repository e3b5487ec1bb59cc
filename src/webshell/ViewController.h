#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configuration/ASConfigService.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/URLRequest.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWebView.h"
#include "platform/webkit/WKDelegates.h"
#include "platform/webkit/WKWebView.h"

// The app's one kind of screen: a page of the firm's site in a web view. It is the delegate
// of its web views, decides their navigations, opens their pop-up windows and shows their
// script panels.
class ViewController : public platform::UIViewController,
                       public platform::UIWebViewDelegate,
                       public platform::WKNavigationDelegate,
                       public platform::WKUIDelegate {
 public:
  ViewController(const std::optional<std::string>& nibName, platform::Bundle* bundle);
  explicit ViewController(const platform::NSCoder& coder);

  // Outlets of the storyboard scene.
  std::shared_ptr<platform::UIView> connectionLostView;
  std::shared_ptr<platform::UIWebView> webView;
  std::shared_ptr<platform::UIActivityIndicatorView> activityIndicatorView;

  platform::URLRequest request;
  bool shouldHideNavBar = false;
  std::shared_ptr<platform::WKWebView> wkWebView;
  std::shared_ptr<platform::UIRefreshControl> refreshControl;
  // Given a new pool for each pop-up; no web view is made with it and nothing reads it.
  std::shared_ptr<platform::WKProcessPool> processPool;
  std::shared_ptr<platform::WKWebView> initialWebview;
  std::shared_ptr<ASConfigService> configService;
  // Set at initialisation; nothing reads it.
  const std::string postLoadJavascript;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewWillAppear(bool animated) override;

  // Loads the request, or the configured base address without one; nothing without a
  // configured base address or for a request without an address.
  void loadRequest(const std::optional<platform::URLRequest>& request);

  // Pull to refresh and the reload button.
  void refreshWebView(platform::UIRefreshControl& refreshControl);
  void reloadButtonAction();

  // The session-cookie check: one registration for every cookie named "PHPSESSID".
  static void registerPlayerIdIfSessionCookie(const std::vector<platform::HTTPCookie>& cookies);

  // Legacy web view.
  bool webViewShouldStartLoadWithRequest(platform::UIWebView& webView,
                                         const platform::URLRequest& request,
                                         platform::UIWebViewNavigationType type) override;
  void webViewDidStartLoad(platform::UIWebView& webView) override;
  void webViewDidFinishLoad(platform::UIWebView& finished) override;
  void webViewDidFailLoadWithError(platform::UIWebView& webView,
                                   const platform::NSError& error) override;

  // Modern web view: navigations.
  void webViewDecidePolicyForNavigationAction(platform::WKWebView& webView,
                                              const platform::WKNavigationAction& action,
                                              const DecisionHandler& decisionHandler) override;
  void webViewDidCommitNavigation(platform::WKWebView& webView,
                                  platform::WKNavigation* navigation) override;
  void webViewDidFinishNavigation(platform::WKWebView& webView,
                                  platform::WKNavigation* navigation) override;
  void webViewDidFailNavigation(platform::WKWebView& webView, platform::WKNavigation* navigation,
                                const platform::NSError& error) override;
  void webViewDidFailProvisionalNavigation(platform::WKWebView& failed,
                                           platform::WKNavigation* navigation,
                                           const platform::NSError& error) override;
  void webViewWebContentProcessDidTerminate(platform::WKWebView& terminated) override;

  // Modern web view: windows and panels.
  std::shared_ptr<platform::WKWebView> webViewCreateWebViewWithConfiguration(
      platform::WKWebView& webView, const platform::WKWebViewConfiguration& configuration,
      const platform::WKNavigationAction& action,
      const platform::WKWindowFeatures& features) override;
  void webViewDidClose(platform::WKWebView& closing) override;
  void webViewRunJavaScriptAlertPanel(platform::WKWebView& webView, const std::string& message,
                                      const platform::WKFrameInfo& frame,
                                      const std::function<void()>& completionHandler) override;
  void webViewRunJavaScriptConfirmPanel(
      platform::WKWebView& webView, const std::string& message, const platform::WKFrameInfo& frame,
      const std::function<void(bool)>& completionHandler) override;

  bool setOutlet(std::string_view name, const std::shared_ptr<platform::UIView>& view) override;
  bool performAction(std::string_view action, platform::UIControl& sender) override;

 private:
  void setUpFields();
  std::shared_ptr<ViewController> self();
  // Stops the indicators after a load ended; what the finish and failure handlers share.
  void endLoadIndicators();
  // Shows a script panel on the top-most presented controller; answers at once when the
  // controller is not on screen.
  enum class PanelKind { alert, confirm };
  void presentPanel(const std::optional<std::string>& title, const std::string& message,
                    PanelKind kind, std::function<void(bool)> completion);

  // Crashes of the content process since the page was last shown: the first reloads, a
  // second in a row waits for the user's Reload instead of looping.
  int contentProcessCrashesInARow_ = 0;
};
