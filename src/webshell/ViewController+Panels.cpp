// Script alert and confirm panels. Every panel is answered exactly once: at the user's tap,
// at once when it cannot be shown, or when it leaves the screen unanswered (its page was
// replaced by an opened notification or a universal link), which counts as "Cancel". A web
// engine left waiting for an answer that never comes hangs its page.
#include "configuration/Strings.h"
#include "platform/foundation/OnceAnswer.h"
#include "platform/uikit/UIAlertController.h"
#include "webshell/ViewController.h"

using namespace platform;

namespace {

// A panel that answers "Cancel" when it disappears without a tap.
class JavaScriptPanel : public UIAlertController {
 public:
  JavaScriptPanel(std::optional<std::string> title, std::string message, OnceAnswer<bool> answer)
      : UIAlertController(std::move(title), std::move(message), Style::alert),
        answer_(std::move(answer)) {}

  void viewDidDisappear(bool animated) override {
    UIAlertController::viewDidDisappear(animated);
    if (!wasDismissedByAction())
      answer_(false);
  }

 private:
  OnceAnswer<bool> answer_;
};

std::optional<std::string> panelTitle(const WKFrameInfo& frame) {
  if (!frame.request.url)
    return std::nullopt;
  return frame.request.url->host();
}

}  // namespace

void ViewController::presentPanel(const std::optional<std::string>& title,
                                  const std::string& message, PanelKind kind,
                                  std::function<void(bool)> completion) {
  const OnceAnswer<bool> answer(std::move(completion), false);
  auto panel = std::make_shared<JavaScriptPanel>(title, message, answer);
  panel->addAction(UIAlertAction::actionWithTitle(
      std::string(Strings::AlertAction::ok), UIAlertAction::Style::defaultStyle,
      [answer](const UIAlertAction&) { answer(true); }));
  if (kind == PanelKind::confirm) {
    panel->addAction(UIAlertAction::actionWithTitle(
        std::string(Strings::AlertAction::cancel), UIAlertAction::Style::defaultStyle,
        [answer](const UIAlertAction&) { answer(false); }));
  }

  UIViewController* presenter = this;
  while (presenter->presentedViewController())
    presenter = presenter->presentedViewController().get();
  if (!presenter->isInWindowHierarchy()) {
    answer(false);
    return;
  }
  presenter->presentViewController(panel, true, nullptr);
}

void ViewController::webViewRunJavaScriptAlertPanel(
    WKWebView&, const std::string& message, const WKFrameInfo& frame,
    const std::function<void()>& completionHandler) {
  presentPanel(panelTitle(frame), message, PanelKind::alert,
               [completionHandler](bool) { completionHandler(); });
}

void ViewController::webViewRunJavaScriptConfirmPanel(
    WKWebView&, const std::string& message, const WKFrameInfo& frame,
    const std::function<void(bool)>& completionHandler) {
  presentPanel(panelTitle(frame), message, PanelKind::confirm, completionHandler);
}
