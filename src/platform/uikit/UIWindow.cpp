/*
 * Installs the root controller's view into the window and drives its appearance callbacks; a root
 * set before the window is visible waits for makeKeyAndVisible.
 */
#include "platform/uikit/UIWindow.h"

#include "platform/Backend.h"
#include "platform/uikit/UIApplication.h"

namespace platform {

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
  // Setting the current root again does nothing, so no appearance callbacks repeat.
  if (controller == root_)
    return;
  auto old = std::move(root_);
  root_ = std::move(controller);
  if (old) {
    // Disappearance callbacks run only for a root that was shown.
    const bool wasShown = old->isInWindowHierarchy();
    if (wasShown)
      old->beginAppearance(UIViewController::Appearance::disappearing, false);
    old->setInWindow(false);
    if (old->isViewLoaded())
      old->viewIfLoaded()->removeFromSuperview();
    if (wasShown)
      old->endAppearance(UIViewController::Appearance::disappearing, false);
  }
  // A hidden window leaves installation to makeKeyAndVisible.
  if (visible_)
    installRoot();
  setNeedsDisplay();
}

void UIWindow::makeKeyAndVisible() {
  UIApplication::shared().setKeyWindow(std::static_pointer_cast<UIWindow>(shared_from_this()));
  key_ = true;
  if (!visible_) {
    visible_ = true;
    installRoot();
  }
  setNeedsDisplay();
}

void UIWindow::installRoot() {
  if (!root_)
    return;
  const auto root = root_;  // the appearance calls may replace the root
  const auto& rootView = root->view();
  addSubview(rootView);
  root->setInWindow(true);
  root->beginAppearance(UIViewController::Appearance::appearing, false);
  // Layout runs between the two appearance calls, so the view is sized to the window before the
  // appearance ends.
  root->layoutView(bounds());
  root->endAppearance(UIViewController::Appearance::appearing, false);
}

void UIWindow::layoutRoot() {
  // Only a loaded view is laid out, so this never forces a load.
  if (root_ && root_->isViewLoaded())
    root_->layoutView(bounds());
}

}  // namespace platform
