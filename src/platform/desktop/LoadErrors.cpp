/*
 * Turns a WebKitGTK load failure's GError into an NSError in NSURLErrorDomain or
 * WebKitErrorDomain. Policy errors keep their code. The cancel, unknown-protocol and missing-file
 * codes of WebKit's network domain map directly. A cancelled GIO operation is caught before the
 * offline test, so it never reads as offline. Other GIO, resolver and TLS errors map through
 * networkFailureCode, and one with no mapping keeps GLib's message.
 */
#include "platform/desktop/LoadErrors.h"

#include <gio/gio.h>
#include <webkit/webkit.h>

namespace platform::desktop {

namespace {

// The domain names are plain strings and are passed into every NSError built here.
constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
constexpr const char* kWebKitErrorDomain = "WebKitErrorDomain";

// The NSURLErrorDomain codes and their system texts.
enum URLErrorCode {
  unknown = -1,
  cancelled = -999,
  timedOut = -1001,
  unsupportedURL = -1002,
  cannotFindHost = -1003,
  cannotConnectToHost = -1004,
  networkConnectionLost = -1005,
  notConnectedToInternet = -1009,
  fileDoesNotExist = -1100,
  secureConnectionFailed = -1200,
  serverCertificateUntrusted = -1202,
};

// Every enumerator has a case, so each code this file passes gets its fixed text.
NSError urlError(URLErrorCode code) {
  const char* text = "";
  switch (code) {
    case unknown:
      text = "An unknown error occurred.";
      break;
    case cancelled:
      text = "cancelled";
      break;
    case timedOut:
      text = "The request timed out.";
      break;
    case unsupportedURL:
      text = "unsupported URL";
      break;
    case cannotFindHost:
      text = "A server with the specified hostname could not be found.";
      break;
    case cannotConnectToHost:
      text = "Could not connect to the server.";
      break;
    case networkConnectionLost:
      text = "The network connection was lost.";
      break;
    case notConnectedToInternet:
      text = "The Internet connection appears to be offline.";
      break;
    case fileDoesNotExist:
      text = "The requested URL was not found on this server.";
      break;
    case secureConnectionFailed:
      text = "An SSL error has occurred and a secure connection to the server cannot be made.";
      break;
    case serverCertificateUntrusted:
      text = "The certificate for this server is invalid.";
      break;
  }
  return {kURLErrorDomain, code, text};
}

// Policy failures keep WebKit's codes, which are the same numbers on every port.
NSError policyError(int code, const char* message) {
  // The four known codes get fixed texts; any other code keeps the message from the GError.
  switch (code) {
    case WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE:
      return {kWebKitErrorDomain, code, "Content with specified MIME type can’t be shown"};
    case WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI:
      return {kWebKitErrorDomain, code, "The URL can’t be shown"};
    case WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE:
      return {kWebKitErrorDomain, code, "Frame load interrupted"};
    case WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT:
      return {kWebKitErrorDomain, code, "Not allowed to use restricted network port"};
    default:
      return {kWebKitErrorDomain, code, message};
  }
}

// The code of a failure that reached the network, or `unknown`.
URLErrorCode networkFailureCode(const GError* error) {
  // Refused connections, unreachable hosts and proxy failures all read as "cannot connect".
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CONNECTION_REFUSED:
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_PROXY_FAILED:
        return cannotConnectToHost;
      case G_IO_ERROR_NETWORK_UNREACHABLE:
        return notConnectedToInternet;
      case G_IO_ERROR_HOST_NOT_FOUND:
        return cannotFindHost;
      case G_IO_ERROR_TIMED_OUT:
        return timedOut;
      case G_IO_ERROR_CONNECTION_CLOSED:
        return networkConnectionLost;
      default:
        return unknown;
    }
  }
  // Any resolver failure, whatever its code, means the host name did not resolve.
  if (error->domain == G_RESOLVER_ERROR)
    return cannotFindHost;
  // Only a bad certificate is told apart; every other TLS failure is a generic secure-connection
  // failure.
  if (error->domain == G_TLS_ERROR) {
    return error->code == G_TLS_ERROR_BAD_CERTIFICATE ? serverCertificateUntrusted
                                                      : secureConnectionFailed;
  }
  return unknown;
}

}  // namespace

NSError nsErrorFromLoadFailure(const GError* error, NetworkState network) {
  // A null error still yields an NSError, so the caller always has something to report.
  if (error == nullptr)
    return urlError(unknown);
  const bool offline = network == NetworkState::unavailable;
  // Policy errors come before the offline test, so they keep their meaning without a network.
  if (error->domain == WEBKIT_POLICY_ERROR)
    return policyError(error->code, error->message);
  if (error->domain == WEBKIT_NETWORK_ERROR) {
    switch (error->code) {
      case WEBKIT_NETWORK_ERROR_CANCELLED:
        return urlError(cancelled);
      case WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL:
        return urlError(unsupportedURL);
      case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST:
        return urlError(fileDoesNotExist);
      default:
        // The other WebKit network codes carry nothing to map: offline they read as offline, and
        // online as unknown.
        return urlError(offline ? notConnectedToInternet : unknown);
    }
  }
  // Cancellation comes from the app or the user, not the network, so it is answered before the
  // offline test.
  if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_CANCELLED) {
    return urlError(cancelled);
  }
  // For example, G_IO_ERROR_CONNECTION_REFUSED gives cannotConnectToHost (-1004) online, but the
  // offline test below turns it into notConnectedToInternet (-1009).
  const URLErrorCode code = networkFailureCode(error);
  if (offline)
    return urlError(notConnectedToInternet);
  // An unmapped failure keeps GLib's message, which says more than the generic unknown text would.
  if (code == unknown)
    return {kURLErrorDomain, unknown, error->message};
  return urlError(code);
}

}  // namespace platform::desktop
