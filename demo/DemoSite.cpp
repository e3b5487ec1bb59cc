/*
 * Implements the demo intranet's single libsoup handler. onRequest turns the user-data pointer
 * back into the DemoSite, and handle matches the exact path to one action; any other path goes to
 * the static pages. Actions limited to certain methods answer 405 with an Allow header. The
 * sign-in paths set or expire a session cookie and redirect home. The two registration paths and
 * the beacon store JSON records in the shared RequestLog, which /__log returns or clears. Each
 * request is printed with its status unless quiet was asked.
 */
#include "DemoSite.h"

#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "Replies.h"
#include "StaticPages.h"

namespace demo {

namespace {

// Sign-in and sign-out must use this same name for sign-out to remove the session the sign-in set.
constexpr const char* kSessionCookie = "PHPSESSID";

// Comparing through string_view compares contents, since the method arrives as a C string from
// libsoup.
bool isMethod(SoupServerMessage* message, std::string_view method) {
  return method == soup_server_message_get_method(message);
}

bool isRead(SoupServerMessage* message) {
  return isMethod(message, SOUP_METHOD_GET) || isMethod(message, SOUP_METHOD_HEAD);
}

// A session id in the form PHP uses: 26 lower-case hex digits.
std::string newSessionId() {
  // Each of the 26 characters is drawn on its own from the 16 digits, so there are 16^26 possible
  // ids.
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id(26, '0');
  for (char& c : id) {
    c = kDigits[digit(source)];
  }
  return id;
}

}  // namespace

DemoSite::DemoSite(std::filesystem::path siteRoot, bool quiet)
    : siteRoot_(std::move(siteRoot)), quiet_(quiet) {}

void DemoSite::attach(SoupServer* server) {
  // A null path registers the handler for every path, which is why handle does the routing. The
  // site is passed as user data with no destroy function, so it must outlive the server.
  soup_server_add_handler(server, nullptr, &DemoSite::onRequest, this, nullptr);
}

void DemoSite::onRequest(SoupServer* /*server*/, SoupServerMessage* message, const char* path,
                         GHashTable* query, gpointer self) {
  // A null path becomes an empty view, which matches no route, so it reaches servePage and gets a
  // 404 there.
  static_cast<DemoSite*>(self)->handle(message, path != nullptr ? path : "", query);
}

void DemoSite::handle(SoupServerMessage* message, std::string_view path, GHashTable* query) {
  if (path == "/") {
    if (isRead(message)) {
      replyRedirect(message, "/index.html");
    } else {
      replyMethodNotAllowed(message, "GET, HEAD");
    }
  } else if (path == "/login") {
    signIn(message);
  } else if (path == "/logout") {
    signOut(message);
  } else if (path == "/api/onesignal/register") {
    registerPlayer(message, path);
  } else if (path == "/intranet/rest/device/" || path == "/intranet/rest/device") {
    registerDevice(message, path);
  } else if (path == "/beacon") {
    recordBeacon(message, path, query);
  } else if (path == "/__log") {
    answerLog(message);
  } else {
    servePage(message, path);
  }

  // Logged after the action, so the printed status is the one that was set. Output is flushed each
  // time so a reader on a pipe sees each line at once.
  if (!quiet_) {
    std::printf("%s %.*s %u\n", soup_server_message_get_method(message),
                static_cast<int>(path.size()), path.data(),
                soup_server_message_get_status(message));
    std::fflush(stdout);
  }
}

void DemoSite::servePage(SoupServerMessage* message, std::string_view path) {
  if (!isRead(message)) {
    replyMethodNotAllowed(message, "GET, HEAD");
    return;
  }
  // resolvePage refuses paths that leave the root, and readFile may fail; both end in the same
  // 404, so a refused page and a missing one look alike.
  const auto file = resolvePage(siteRoot_, path);
  const auto contents = file ? readFile(*file) : std::nullopt;
  if (!contents) {
    replyHtml(message, SOUP_STATUS_NOT_FOUND, "Page not found",
              "There is no page at " + std::string(path) + " on the demo intranet.");
    return;
  }
  soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
  replyBytes(message, contentTypeFor(*file), *contents);
  // Pages are read from disk on every request, so edits show without a restart.
  addResponseHeader(message, "Cache-Control", "no-cache");
}

void DemoSite::signIn(SoupServerMessage* message) {
  if (!isRead(message)) {
    replyMethodNotAllowed(message, "GET, HEAD");
    return;
  }
  // No Domain attribute: the cookie stays with the exact host the page was served from, and
  // no HttpOnly, so that the home page's script can show the session state. It lasts a day,
  // so that the sign-in outlives a restart of the app.
  addResponseHeader(message, "Set-Cookie",
                    std::string(kSessionCookie) + "=" + newSessionId() + "; Path=/; Max-Age=86400");
  replyRedirect(message, "/index.html");
}

void DemoSite::signOut(SoupServerMessage* message) {
  if (!isRead(message)) {
    replyMethodNotAllowed(message, "GET, HEAD");
    return;
  }
  addResponseHeader(
      message, "Set-Cookie",
      std::string(kSessionCookie) + "=; Path=/; Max-Age=0; Expires=Thu, 01 Jan 1970 00:00:00 GMT");
  replyRedirect(message, "/index.html");
}

void DemoSite::registerPlayer(SoupServerMessage* message, std::string_view path) {
  if (!isMethod(message, SOUP_METHOD_POST)) {
    replyMethodNotAllowed(message, "POST");
    return;
  }
  nlohmann::json entry = describeRequest(message, path);
  const nlohmann::json body =
      nlohmann::json::parse(entry["body"].get<std::string>(), nullptr, false);
  // Parsing with exceptions off gives a discarded value for bad JSON; an empty body does not parse
  // either, so it also gets 400.
  if (body.is_discarded()) {
    replyJson(message, SOUP_STATUS_BAD_REQUEST, {{"error", "the request body is not JSON"}});
  } else {
    replyJson(message, SOUP_STATUS_OK, {{"status", "registered"}});
  }
  // Refused requests are kept too, with their status, so a test can see what went wrong.
  entry["status"] = soup_server_message_get_status(message);
  log_.addRegistration(std::move(entry));
}

void DemoSite::registerDevice(SoupServerMessage* message, std::string_view path) {
  if (!isMethod(message, SOUP_METHOD_POST)) {
    replyMethodNotAllowed(message, "POST");
    return;
  }
  nlohmann::json entry = describeRequest(message, path);
  // Any body is accepted here, unlike registerPlayer, which demands JSON.
  replyJson(message, SOUP_STATUS_OK, {{"status", "ok"}});
  entry["status"] = soup_server_message_get_status(message);
  log_.addDevice(std::move(entry));
}

void DemoSite::recordBeacon(SoupServerMessage* message, std::string_view path, GHashTable* query) {
  if (!isRead(message)) {
    replyMethodNotAllowed(message, "GET, HEAD");
    return;
  }
  // The query table is null when the URL had no query, so a beacon without ?page= logs null for
  // the page.
  const auto* page =
      query != nullptr ? static_cast<const char*>(g_hash_table_lookup(query, "page")) : nullptr;
  const nlohmann::json request = describeRequest(message, path);
  // A beacon keeps only part of the request record: the page, both times, Host (empty when not
  // sent) and User-Agent.
  log_.addBeacon({
      {"page", page != nullptr ? nlohmann::json(page) : nlohmann::json(nullptr)},
      {"time", request["time"]},
      {"timeMs", request["timeMs"]},
      {"host", requestHeader(message, "Host")},
      {"userAgent", request["userAgent"]},
  });
  replyNoContent(message);
}

void DemoSite::answerLog(SoupServerMessage* message) {
  // DELETE empties all three lists at once; a read returns them all as one object.
  if (isMethod(message, SOUP_METHOD_DELETE)) {
    log_.clear();
    replyJson(message, SOUP_STATUS_OK, {{"status", "cleared"}});
  } else if (isRead(message)) {
    replyJson(message, SOUP_STATUS_OK, log_.toJson());
  } else {
    replyMethodNotAllowed(message, "GET, HEAD, DELETE");
  }
}

}  // namespace demo
