/*
 * Keeps a tree of views, with owning subview lists and raw back-links to the superview. When a
 * frame's size changes, the subviews are resized by their autoresizing masks, and the installed
 * backend is told after each change.
 */
#include "platform/uikit/UIView.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/uikit/UIWindow.h"

namespace platform {

UIView::UIView(CGRect frame) : frame_(frame) {}

void UIView::setFrame(CGRect frame) {
  const CGRect oldBounds = bounds();
  frame_ = frame;
  // Only a change of size lays out the subviews again; a move alone leaves their frames as they
  // are.
  if (oldBounds.width != frame.width || oldBounds.height != frame.height) {
    autoresizeSubviews(oldBounds);
  }
  setNeedsDisplay();
}

void UIView::setHidden(bool hidden) {
  hidden_ = hidden;
  setNeedsDisplay();
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
  if (!view || view.get() == this)
    return;
  // Removing the view first keeps it in only one superview's list. Adding it again to the same
  // superview moves it to the top.
  view->removeFromSuperview();
  view->superview_ = this;
  subviews_.push_back(view);
  setNeedsDisplay();
}

void UIView::removeFromSuperview() {
  if (superview_ == nullptr)
    return;
  auto& siblings = superview_->subviews_;
  // Keep this view alive while it leaves its superview's list.
  const auto self = shared_from_this();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  superview_->setNeedsDisplay();
  superview_ = nullptr;
}

UIWindow* UIView::window() const {
  // The climb ends at the root with null unless some view on the way overrides window().
  return superview_ ? superview_->window() : nullptr;
}

void UIView::setNeedsDisplay() const {
  if (Backend::isInstalled())
    Backend::current().viewHierarchyDidChange();
}

void UIView::autoresizeSubviews(CGRect oldBounds) {
  const double dw = frame_.width - oldBounds.width;
  const double dh = frame_.height - oldBounds.height;
  for (const auto& view : subviews_) {
    const unsigned mask = view->autoresizingMask_;
    CGRect f = view->frame_;
    // Share the change among the flexible parts of each axis, as UIKit does.
    const auto share = [](double delta, bool a, bool b, bool c, double& pa, double& pb) {
      // For example, a width that grows by 30 with a flexible left margin and a flexible width
      // gives 15 to each: x moves by 15 and the width grows by 15. A flexible right margin takes
      // its share but changes nothing in the frame.
      const int parts = int(a) + int(b) + int(c);
      if (parts == 0)
        return;
      const double piece = delta / parts;
      if (a)
        pa += piece;
      if (b)
        pb += piece;
    };
    double moveX = 0;
    double growW = 0;
    share(dw, mask & flexibleLeftMargin, mask & flexibleWidth, mask & flexibleRightMargin, moveX,
          growW);
    double moveY = 0;
    double growH = 0;
    share(dh, mask & flexibleTopMargin, mask & flexibleHeight, mask & flexibleBottomMargin, moveY,
          growH);
    f.x += moveX;
    f.width += growW;
    f.y += moveY;
    f.height += growH;
    // Only changed frames are set, so unchanged subviews skip the recursive layout and the redraw.
    if (!(f == view->frame_))
      view->setFrame(f);
  }
}

void UILabel::setText(std::string text) {
  text_ = std::move(text);
  setNeedsDisplay();
}

}  // namespace platform
