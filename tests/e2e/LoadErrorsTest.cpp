// WebKitGTK's load failures as the errors a navigation delegate sees.

#include <gtest/gtest.h>

#include <gio/gio.h>
#include <webkit/webkit.h>

#include "platform/desktop/LoadErrors.h"

namespace {

using platform::desktop::NetworkState;

// Table-driven: each row builds a GError, maps it under the given network state, and checks the
// resulting domain and code and that the description is not empty. With no network, network-layer
// failures all collapse to -1009, while cancellation and policy errors keep their own codes.
TEST(LoadErrorsTest, MapsFailuresToFoundationAndWebKitCodes) {
  struct Case {
    GQuark domain;
    int code;
    NetworkState network;
    std::string expectedDomain;
    int expectedCode;
  };
  // The same GError can map differently by network state: CONNECTION_REFUSED gives -1004 when the
  // network is available and -1009 when it is not.
  const std::vector<Case> cases{
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, NetworkState::available, "NSURLErrorDomain",
       -1004},
      {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, NetworkState::available, "NSURLErrorDomain", -1001},
      {G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, NetworkState::available, "NSURLErrorDomain",
       -1009},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, NetworkState::available, "NSURLErrorDomain",
       -1003},
      {G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, NetworkState::available, "NSURLErrorDomain",
       -1202},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, NetworkState::available,
       "NSURLErrorDomain", -999},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE,
       NetworkState::available, "WebKitErrorDomain", 102},
      // Without a network, whatever the network layer says reads as "offline"...
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, NetworkState::unavailable, "NSURLErrorDomain",
       -1009},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, NetworkState::unavailable,
       "NSURLErrorDomain", -1009},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, NetworkState::unavailable,
       "NSURLErrorDomain", -1009},
      // ...but a cancelled load or a refusal by policy is still that.
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, NetworkState::unavailable,
       "NSURLErrorDomain", -999},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE, NetworkState::unavailable,
       "WebKitErrorDomain", 100},
  };
  for (const auto& c : cases) {
    // A fresh error for each row, freed at the end of the pass. Its raw message is not compared
    // with the mapped description here.
    GError* error = g_error_new_literal(c.domain, c.code, "raw message");
    const auto mapped = platform::desktop::nsErrorFromLoadFailure(error, c.network);
    // The GError's domain name and code are printed on failure to show which row broke.
    EXPECT_EQ(mapped.domain, c.expectedDomain) << g_quark_to_string(c.domain) << " " << c.code;
    EXPECT_EQ(mapped.code, c.expectedCode) << g_quark_to_string(c.domain) << " " << c.code;
    EXPECT_FALSE(mapped.localizedDescription.empty());
    g_error_free(error);
  }
}

// A code the mapping does not list falls back to NSURLErrorDomain -1 and keeps WebKit's message
// verbatim as the description.
TEST(LoadErrorsTest, UnknownFailuresKeepWebKitsMessage) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "odd failure");
  const auto mapped = platform::desktop::nsErrorFromLoadFailure(error, NetworkState::available);
  EXPECT_EQ(mapped.domain, "NSURLErrorDomain");
  EXPECT_EQ(mapped.code, -1);
  EXPECT_EQ(mapped.localizedDescription, "odd failure");
  g_error_free(error);
}

}  // namespace
