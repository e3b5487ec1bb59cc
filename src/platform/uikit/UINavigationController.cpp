/*
 * Manages a stack of child controllers under a bar with a back button. Push and pop edit the
 * stack, then showTop swaps the old top's view out and the new top's view in. Appearance callbacks
 * are sent only when this controller's view is loaded and in the window. Only the top controller
 * is marked as in the window, and layout gives it the space below the bar, or the whole view when
 * the bar is hidden.
 */
#include "platform/uikit/UINavigationController.h"

#include <algorithm>

namespace platform {

UINavigationController::UINavigationController(std::shared_ptr<UIViewController> root)
    : UIViewController(std::nullopt, nullptr) {
  if (root) {
    root->setParent(this);
    stack_.push_back(std::move(root));
  }
}

UINavigationController::UINavigationController(const NSCoder& coder,
                                               std::shared_ptr<UIViewController> root)
    : UIViewController(coder) {
  if (root) {
    root->setParent(this);
    stack_.push_back(std::move(root));
  }
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

void UINavigationController::loadView() {
  UIViewController::loadView();
  bar_ = std::make_shared<UINavigationBar>();
  auto back = std::make_shared<UIButton>();
  back->setTitle("Back");
  back->accessibilityIdentifier = "navigation-back";
  // The back button's tap reaches performAction on this controller, which pops the top screen.
  back->addTarget(shared_from_this(), "popViewController", UIControl::touchUpInside);
  bar_->addSubview(back);
  bar_->setBackButton(back);
  viewIfLoaded()->addSubview(bar_);
}

bool UINavigationController::performAction(std::string_view action, UIControl&) {
  if (action != "popViewController")
    return false;
  popViewControllerAnimated(true);
  return true;
}

void UINavigationController::viewDidLayoutSubviews() {
  const CGRect bounds = view()->bounds();
  // The bar keeps its size even when hidden; only the top screen's offset changes. For example, a
  // view 600 high gives the screen y 44 and height 556, or y 0 and height 600 with the bar hidden.
  const double barHeight = barHidden_ ? 0 : UINavigationBar::height;
  bar_->setFrame({0, 0, bounds.width, UINavigationBar::height});
  bar_->setHidden(barHidden_);
  bar_->backButton()->setFrame({0, 0, 80, UINavigationBar::height});
  // The back button shows only with at least two screens, matching pop's refusal to remove the
  // root.
  bar_->backButton()->setHidden(stack_.size() < 2);
  if (const auto top = topViewController()) {
    top->layoutView({0, barHeight, bounds.width, bounds.height - barHeight});
  }
}

void UINavigationController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  showTop(animated, nullptr);
}

void UINavigationController::setInWindow(bool inWindow) {
  UIViewController::setInWindow(inWindow);
  // Only the top controller follows the window state. The ones below are marked out of the window,
  // which dismisses whatever they present.
  for (const auto& controller : stack_)
    controller->setInWindow(inWindow && controller == stack_.back());
}

void UINavigationController::showTop(bool animated,
                                     const std::shared_ptr<UIViewController>& previous) {
  const auto top = topViewController();
  if (!top)
    return;
  const bool visible = isViewLoaded() && isInWindowHierarchy();
  // The old top leaves only when it differs from the new one. Its view is removed, and marking it
  // out of the window also dismisses anything it presents.
  if (previous && previous != top) {
    if (visible)
      previous->beginAppearance(Appearance::disappearing, animated);
    if (previous->isViewLoaded())
      previous->viewIfLoaded()->removeFromSuperview();
    previous->setInWindow(false);
    if (visible)
      previous->endAppearance(Appearance::disappearing, animated);
  }
  // Before the view loads only the stack changes; viewWillAppear later calls showTop to add the
  // top's view.
  if (!isViewLoaded())
    return;
  const auto& topView = top->view();
  // The screen lies below the bar, which stays the top-most subview.
  view()->addSubview(topView);
  view()->addSubview(bar_);
  top->setInWindow(visible);
  if (visible)
    top->beginAppearance(Appearance::appearing, animated);
  viewDidLayoutSubviews();
  if (visible)
    top->endAppearance(Appearance::appearing, animated);
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller,
                                                bool animated) {
  if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end())
    return;
  const auto previous = topViewController();
  controller->setParent(this);
  stack_.push_back(controller);
  showTop(animated, previous);
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
  // The root is never popped, so with one screen or none this returns null.
  if (stack_.size() < 2)
    return nullptr;
  auto popped = stack_.back();
  stack_.pop_back();
  showTop(animated, popped);
  // The parent link is cut only after showTop, so the popped controller still has its navigation
  // controller during its disappearance callbacks.
  popped->setParent(nullptr);
  return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(
    const std::shared_ptr<UIViewController>& controller, bool animated) {
  const auto it = std::find(stack_.begin(), stack_.end(), controller);
  // A controller not on the stack, or one already on top, pops nothing and returns an empty list.
  if (it == stack_.end() || it + 1 == stack_.end())
    return {};
  std::vector<std::shared_ptr<UIViewController>> popped(it + 1, stack_.end());
  const auto previous = stack_.back();
  stack_.erase(it + 1, stack_.end());
  showTop(animated, previous);
  for (const auto& c : popped)
    c->setParent(nullptr);
  return popped;
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  barHidden_ = hidden;
  lastBarChangeAnimated_ = animated;
  if (isViewLoaded())
    viewDidLayoutSubviews();
}

}  // namespace platform
