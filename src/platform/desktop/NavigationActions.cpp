/*
 * Turns a WebKitGTK navigation action into the platform's WKNavigationAction. navigationTypeFrom
 * maps WebKit's navigation type case by case. navigationActionFrom copies the request's URL and
 * HTTP method, then adds source and target frames from the caller's current page and target.
 */
#include "platform/desktop/NavigationActions.h"

namespace platform::desktop {

WKNavigationType navigationTypeFrom(WebKitNavigationType type) {
  switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
      return WKNavigationType::linkActivated;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
      return WKNavigationType::formSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
      return WKNavigationType::backForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
      return WKNavigationType::reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
      return WKNavigationType::formResubmitted;
    case WEBKIT_NAVIGATION_TYPE_OTHER:
      return WKNavigationType::other;
  }
  // Reached only for a value that no case names; such a value counts as other.
  return WKNavigationType::other;
}

WKNavigationAction navigationActionFrom(WebKitNavigationAction* action,
                                        const std::optional<URL>& currentPage,
                                        NavigationTarget target) {
  WKNavigationAction result;
  result.navigationType = navigationTypeFrom(webkit_navigation_action_get_navigation_type(action));
  // Either pointer may be null; a missing request, URI or method leaves that request field at its
  // default.
  if (WebKitURIRequest* request = webkit_navigation_action_get_request(action)) {
    if (const char* uri = webkit_uri_request_get_uri(request)) {
      result.request.url = URL::fromStringEncodingInvalidCharacters(uri);
    }
    if (const char* method = webkit_uri_request_get_http_method(request)) {
      result.request.httpMethod = method;
    }
  }
  // Before the view shows any page there is no source frame.
  if (currentPage)
    result.sourceFrame = WKFrameInfo{true, URLRequest(*currentPage)};
  // A new-window navigation leaves targetFrame unset; a same-view one targets a main frame that
  // shows the request built above.
  if (target == NavigationTarget::sameView)
    result.targetFrame = WKFrameInfo{true, result.request};
  return result;
}

}  // namespace platform::desktop
