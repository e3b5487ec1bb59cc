#include "DemoSite.h"

#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "Replies.h"
#include "StaticPages.h"

namespace demo {

namespace {

constexpr const char* kSessionCookie = "PHPSESSID";

bool is_method(SoupServerMessage* message, std::string_view method) {
  return method == soup_server_message_get_method(message);
}

bool is_read(SoupServerMessage* message) {
  return is_method(message, SOUP_METHOD_GET) || is_method(message, SOUP_METHOD_HEAD);
}

// A session id in the form PHP uses: 26 lower-case hex digits.
std::string new_session_id() {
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

DemoSite::DemoSite(std::filesystem::path site_root, bool quiet)
    : site_root_(std::move(site_root)), quiet_(quiet) {}

void DemoSite::attach(SoupServer* server) {
  soup_server_add_handler(server, nullptr, &DemoSite::on_request, this, nullptr);
}

void DemoSite::on_request(SoupServer* /*server*/, SoupServerMessage* message, const char* path,
                          GHashTable* query, gpointer self) {
  static_cast<DemoSite*>(self)->handle(message, path != nullptr ? path : "", query);
}

void DemoSite::handle(SoupServerMessage* message, std::string_view path, GHashTable* query) {
  if (path == "/") {
    if (is_read(message)) {
      reply_redirect(message, "/index.html");
    } else {
      reply_method_not_allowed(message, "GET, HEAD");
    }
  } else if (path == "/login") {
    sign_in(message);
  } else if (path == "/logout") {
    sign_out(message);
  } else if (path == "/api/onesignal/register") {
    register_player(message, path);
  } else if (path == "/intranet/rest/device/" || path == "/intranet/rest/device") {
    register_device(message, path);
  } else if (path == "/beacon") {
    record_beacon(message, path, query);
  } else if (path == "/__log") {
    answer_log(message);
  } else {
    serve_page(message, path);
  }

  if (!quiet_) {
    std::printf("%s %.*s %u\n", soup_server_message_get_method(message),
                static_cast<int>(path.size()), path.data(),
                soup_server_message_get_status(message));
    std::fflush(stdout);
  }
}

void DemoSite::serve_page(SoupServerMessage* message, std::string_view path) {
  if (!is_read(message)) {
    reply_method_not_allowed(message, "GET, HEAD");
    return;
  }
  const auto file = resolve_page(site_root_, path);
  const auto contents = file ? read_file(*file) : std::nullopt;
  if (!contents) {
    reply_html(message, SOUP_STATUS_NOT_FOUND, "Page not found",
               "There is no page at " + std::string(path) + " on the demo intranet.");
    return;
  }
  soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
  reply_bytes(message, content_type_for(*file), *contents);
  // Pages are read from disk on every request, so edits show without a restart.
  add_response_header(message, "Cache-Control", "no-cache");
}

void DemoSite::sign_in(SoupServerMessage* message) {
  if (!is_read(message)) {
    reply_method_not_allowed(message, "GET, HEAD");
    return;
  }
  // No Domain attribute: the cookie stays with the exact host the page was served from, and
  // no HttpOnly, so that the home page's script can show the session state. It lasts a day,
  // so that the sign-in outlives a restart of the app.
  add_response_header(
      message, "Set-Cookie",
      std::string(kSessionCookie) + "=" + new_session_id() + "; Path=/; Max-Age=86400");
  reply_redirect(message, "/index.html");
}

void DemoSite::sign_out(SoupServerMessage* message) {
  if (!is_read(message)) {
    reply_method_not_allowed(message, "GET, HEAD");
    return;
  }
  add_response_header(
      message, "Set-Cookie",
      std::string(kSessionCookie) + "=; Path=/; Max-Age=0; Expires=Thu, 01 Jan 1970 00:00:00 GMT");
  reply_redirect(message, "/index.html");
}

void DemoSite::register_player(SoupServerMessage* message, std::string_view path) {
  if (!is_method(message, SOUP_METHOD_POST)) {
    reply_method_not_allowed(message, "POST");
    return;
  }
  nlohmann::json entry = describe_request(message, path);
  const nlohmann::json body =
      nlohmann::json::parse(entry["body"].get<std::string>(), nullptr, false);
  if (body.is_discarded()) {
    reply_json(message, SOUP_STATUS_BAD_REQUEST, {{"error", "the request body is not JSON"}});
  } else {
    reply_json(message, SOUP_STATUS_OK, {{"status", "registered"}});
  }
  // Refused requests are kept too, with their status, so a test can see what went wrong.
  entry["status"] = soup_server_message_get_status(message);
  log_.add_registration(std::move(entry));
}

void DemoSite::register_device(SoupServerMessage* message, std::string_view path) {
  if (!is_method(message, SOUP_METHOD_POST)) {
    reply_method_not_allowed(message, "POST");
    return;
  }
  nlohmann::json entry = describe_request(message, path);
  reply_json(message, SOUP_STATUS_OK, {{"status", "ok"}});
  entry["status"] = soup_server_message_get_status(message);
  log_.add_device(std::move(entry));
}

void DemoSite::record_beacon(SoupServerMessage* message, std::string_view path, GHashTable* query) {
  if (!is_read(message)) {
    reply_method_not_allowed(message, "GET, HEAD");
    return;
  }
  const auto* page =
      query != nullptr ? static_cast<const char*>(g_hash_table_lookup(query, "page")) : nullptr;
  const nlohmann::json request = describe_request(message, path);
  log_.add_beacon({
      {"page", page != nullptr ? nlohmann::json(page) : nlohmann::json(nullptr)},
      {"time", request["time"]},
      {"timeMs", request["timeMs"]},
      {"host", request_header(message, "Host")},
      {"userAgent", request["userAgent"]},
  });
  reply_no_content(message);
}

void DemoSite::answer_log(SoupServerMessage* message) {
  if (is_method(message, SOUP_METHOD_DELETE)) {
    log_.clear();
    reply_json(message, SOUP_STATUS_OK, {{"status", "cleared"}});
  } else if (is_read(message)) {
    reply_json(message, SOUP_STATUS_OK, log_.to_json());
  } else {
    reply_method_not_allowed(message, "GET, HEAD, DELETE");
  }
}

}  // namespace demo
