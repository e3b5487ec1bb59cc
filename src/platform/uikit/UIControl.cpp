/*
 * Delivers control events to targets by action name and keeps the state of buttons, refresh
 * controls and activity indicators. Each state change tells the backend to redraw.
 */
#include "platform/uikit/UIControl.h"

#include "platform/uikit/UIViewController.h"

namespace platform {

void UIControl::addTarget(const std::shared_ptr<UIViewController>& target, std::string action,
                          Event event) {
  targets_.push_back({target, std::move(action), event});
}

void UIControl::sendActionsForControlEvents(Event event) {
  // Copy first: an action may add or remove targets.
  const auto targets = targets_;
  for (const auto& t : targets) {
    if (t.event != event)
      continue;
    // A target whose controller is gone is skipped but stays in the list.
    if (const auto target = t.target.lock())
      target->performAction(t.action, *this);
  }
}

void UIButton::setTitle(std::string title) {
  title_ = std::move(title);
  setNeedsDisplay();
}

void UIRefreshControl::beginRefreshing() {
  refreshing_ = true;
  setNeedsDisplay();
}

void UIRefreshControl::endRefreshing() {
  refreshing_ = false;
  setNeedsDisplay();
}

void UIRefreshControl::userPull() {
  // A pull while refreshing sends no action, so only one refresh runs at a time.
  if (refreshing_)
    return;
  beginRefreshing();
  sendActionsForControlEvents(valueChanged);
}

void UIActivityIndicatorView::startAnimating() {
  animating_ = true;
  setNeedsDisplay();
}

void UIActivityIndicatorView::stopAnimating() {
  animating_ = false;
  setNeedsDisplay();
}

}  // namespace platform
