/*
 * Builds alert actions and runs a tap on an alert panel. addAction keeps non-null actions in
 * order. tapActionAtIndex works only while the panel has a presenting controller: it marks the
 * panel as dismissed by an action, dismisses it, then calls the tapped action's handler with that
 * action.
 */
#include "platform/uikit/UIAlertController.h"

namespace platform {

std::shared_ptr<UIAlertAction> UIAlertAction::actionWithTitle(std::string title, Style style,
                                                              Handler handler) {
  return std::make_shared<UIAlertAction>(std::move(title), style, std::move(handler));
}

UIAlertController::UIAlertController(std::optional<std::string> title,
                                     std::optional<std::string> message, Style preferredStyle)
    : UIViewController(std::nullopt, nullptr),
      title_(std::move(title)),
      message_(std::move(message)),
      style_(preferredStyle) {}

void UIAlertController::addAction(std::shared_ptr<UIAlertAction> action) {
  if (action)
    actions_.push_back(std::move(action));
}

void UIAlertController::tapActionAtIndex(size_t index) {
  // An out-of-range index, or a panel with no presenting controller, ignores the tap.
  if (index >= actions_.size() || presentingViewController() == nullptr)
    return;
  const auto action = actions_[index];
  // Keep the panel alive while it is dismissed and its handler runs.
  const auto self = shared_from_this();
  dismissedByAction_ = true;
  dismissViewControllerAnimated(true, nullptr);
  // The handler runs after the dismissal, so it sees the panel already leaving. An empty handler
  // is skipped.
  if (action->handler())
    action->handler()(*action);
}

}  // namespace platform
