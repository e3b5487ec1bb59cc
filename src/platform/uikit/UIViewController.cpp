/*
 * Runs a controller's life. The view is built on first use from the scene's view description.
 * Parent links lead to the navigation controller and to the root that presents. Presenting and
 * dismissing forward to that root and keep one presented controller per presenter, with a raw
 * back-link to the presenter. A presented controller takes its window state from its presenter,
 * and leaving the window dismisses what a controller presents.
 */
#include "platform/uikit/UIViewController.h"

#include <iostream>

#include "platform/Backend.h"
#include "platform/uikit/SceneBuilder.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"

namespace platform {

UIViewController::UIViewController(const std::optional<std::string>& /*nibName*/,
                                   Bundle* /*bundle*/) {}

UIViewController::UIViewController(const NSCoder& coder)
    : scene_(coder.scene), storyboard_(coder.storyboard) {}

const std::shared_ptr<UIView>& UIViewController::view() {
  if (!view_) {
    loadView();
    // A loadView override that sets no view still gets an empty one, so viewDidLoad always runs
    // with a view.
    if (!view_)
      view_ = std::make_shared<UIView>();
    viewDidLoad();
  }
  return view_;
}

void UIViewController::loadView() {
  // A scene without a "view" entry, including a controller not made from a storyboard, gets an
  // empty view.
  const auto it = scene_.find("view");
  if (it == scene_.end()) {
    view_ = std::make_shared<UIView>();
    return;
  }
  view_ = SceneBuilder::buildViewHierarchy(*it, *this);
}

UINavigationController* UIViewController::navigationController() const {
  for (UIViewController* c = parent_; c != nullptr; c = c->parent_) {
    if (auto* navigation = dynamic_cast<UINavigationController*>(c))
      return navigation;
  }
  return nullptr;
}

const UIViewController& UIViewController::presentationContext() const {
  const UIViewController* context = this;
  while (context->parent_ != nullptr)
    context = context->parent_;
  return *context;
}

UIViewController& UIViewController::presentationContext() {
  UIViewController* context = this;
  while (context->parent_ != nullptr)
    context = context->parent_;
  return *context;
}

bool UIViewController::isInWindowHierarchy() const {
  if (presenting_ != nullptr)
    return presenting_->isInWindowHierarchy();
  return inWindow_;
}

void UIViewController::presentViewController(std::shared_ptr<UIViewController> controller,
                                             bool animated, std::function<void()> completion) {
  if (!controller)
    return;
  // Presentation happens from the root of the parent chain. For example, a screen inside a
  // navigation controller presents through that navigation controller.
  if (auto& context = presentationContext(); &context != this) {
    context.presentViewController(std::move(controller), animated, std::move(completion));
    return;
  }
  // UIKit refuses, with a warning, to present from a controller that is off screen or that
  // already presents another one.
  if (!isInWindowHierarchy()) {
    std::cerr << "Warning: attempt to present a view controller whose presenter is not in the "
                 "window hierarchy\n";
    return;
  }
  if (presented_) {
    std::cerr << "Warning: attempt to present a view controller on one that is already "
                 "presenting\n";
    return;
  }
  presented_ = controller;
  controller->presenting_ = this;
  // Asking for the view loads it first, so viewDidLoad runs before viewWillAppear.
  controller->view();
  controller->beginAppearance(Appearance::appearing, animated);
  if (Backend::isInstalled())
    Backend::current().didPresent(*this, *controller, animated);
  controller->endAppearance(Appearance::appearing, animated);
  if (completion)
    completion();
}

void UIViewController::dismissViewControllerAnimated(bool animated,
                                                     std::function<void()> completion) {
  if (auto& context = presentationContext(); &context != this) {
    context.dismissViewControllerAnimated(animated, std::move(completion));
    return;
  }
  // Asked of a presented controller, UIKit forwards the dismissal to its presenter.
  if (!presented_ && presenting_ != nullptr) {
    presenting_->dismissViewControllerAnimated(animated, std::move(completion));
    return;
  }
  // With nothing presented and no presenter, the completion still runs at once.
  if (!presented_) {
    if (completion)
      completion();
    return;
  }
  // This copy keeps the dismissed controller alive through its disappearance calls after
  // presented_ is reset.
  auto dismissed = presented_;
  // Whatever the dismissed controller presents leaves with it.
  if (dismissed->presented_)
    dismissed->dismissViewControllerAnimated(false, nullptr);
  dismissed->beginAppearance(Appearance::disappearing, animated);
  // The links are cut before the backend hears of the dismissal, so the dismissed controller's
  // isInWindowHierarchy then falls back to its own flag.
  presented_.reset();
  dismissed->presenting_ = nullptr;
  if (Backend::isInstalled())
    Backend::current().didDismiss(*dismissed);
  dismissed->endAppearance(Appearance::disappearing, animated);
  if (completion)
    completion();
}

bool UIViewController::setOutlet(std::string_view /*name*/,
                                 const std::shared_ptr<UIView>& /*view*/) {
  return false;
}

bool UIViewController::performAction(std::string_view /*action*/, UIControl& /*sender*/) {
  return false;
}

// Sizes the view, loading it first if needed, then lets the controller lay out its subviews.
void UIViewController::layoutView(CGRect frame) {
  view()->setFrame(frame);
  viewDidLayoutSubviews();
}

void UIViewController::beginAppearance(Appearance change, bool animated) {
  if (change == Appearance::appearing) {
    viewWillAppear(animated);
  } else {
    viewWillDisappear(animated);
  }
}

void UIViewController::endAppearance(Appearance change, bool animated) {
  if (change == Appearance::appearing) {
    viewDidAppear(animated);
  } else {
    viewDidDisappear(animated);
  }
}

void UIViewController::setInWindow(bool inWindow) {
  // Repeated calls with the same state do nothing, so the dismissal below happens once per
  // departure.
  if (inWindow_ == inWindow)
    return;
  inWindow_ = inWindow;
  if (!inWindow && presented_) {
    // A controller that leaves the window takes what it presents along.
    dismissViewControllerAnimated(false, nullptr);
  }
}

}  // namespace platform
