/*
 * Builds the demo server's answers and its JSON records of requests on top of libsoup's server
 * message. Each reply helper sets the status and body, or a redirect, and appends Cache-Control.
 * Because headers are appended, handlers can add more after calling a helper. describeRequest
 * gathers time, method, path, query, headers and body into one object, and jsonText can always
 * serialize it because bytes that are not UTF-8 are replaced.
 */
#include "Replies.h"

#include <memory>

namespace demo {

namespace {

struct GFreeDeleter {
  void operator()(void* pointer) const { g_free(pointer); }
};

// A header that is absent is recorded as null, so a test can tell it from an empty one.
nlohmann::json headerOrNull(SoupServerMessage* message, const char* name) {
  // get_list joins repeated headers of one name with commas, so a single string comes back either
  // way.
  const char* value =
      soup_message_headers_get_list(soup_server_message_get_request_headers(message), name);
  return value != nullptr ? nlohmann::json(value) : nlohmann::json(nullptr);
}

nlohmann::json allHeaders(SoupServerMessage* message) {
  nlohmann::json headers = nlohmann::json::object();
  // The callback runs once per header line, so a name sent twice, such as two Accept lines, is
  // joined as "a, b", matching get_list.
  soup_message_headers_foreach(
      soup_server_message_get_request_headers(message),
      [](const char* name, const char* value, gpointer data) {
        nlohmann::json& collected = *static_cast<nlohmann::json*>(data);
        if (collected.contains(name)) {
          collected[name] = collected[name].get<std::string>() + ", " + value;
        } else {
          collected[name] = value;
        }
      },
      &headers);
  return headers;
}

}  // namespace

std::string jsonText(const nlohmann::json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

void replyJson(SoupServerMessage* message, guint status, const nlohmann::json& body) {
  soup_server_message_set_status(message, status, nullptr);
  // no-store keeps JSON answers such as the log out of any cache, so each read sees the current
  // entries.
  replyBytes(message, "application/json", jsonText(body));
  addResponseHeader(message, "Cache-Control", "no-store");
}

void replyHtml(SoupServerMessage* message, guint status, std::string_view title,
               std::string_view text) {
  // Title and text are both escaped, so a request path quoted in a 404 page cannot add markup; the
  // unique_ptrs free GLib's escaped copies.
  std::unique_ptr<char, GFreeDeleter> safeTitle(
      g_markup_escape_text(title.data(), static_cast<gssize>(title.size())));
  std::unique_ptr<char, GFreeDeleter> safeText(
      g_markup_escape_text(text.data(), static_cast<gssize>(text.size())));
  const std::string page =
      std::string(
          "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
          "<title>") +
      safeTitle.get() + "</title><link rel=\"stylesheet\" href=\"/site.css\"></head><body><main>" +
      "<h1>" + safeTitle.get() + "</h1><p>" + safeText.get() +
      "</p><p><a href=\"/index.html\">Back to the intranet home</a></p></main></body></html>\n";
  soup_server_message_set_status(message, status, nullptr);
  replyBytes(message, "text/html; charset=utf-8", page);
}

void replyBytes(SoupServerMessage* message, const std::string& contentType,
                const std::string& body) {
  // SOUP_MEMORY_COPY makes libsoup copy the bytes, since body is a reference to a string that ends
  // when the caller returns.
  soup_server_message_set_response(message, contentType.c_str(), SOUP_MEMORY_COPY, body.data(),
                                   body.size());
}

void replyRedirect(SoupServerMessage* message, const char* location) {
  // Sets 302 Found with the Location header; no-store keeps the redirect from being reused after
  // the cookie changes.
  soup_server_message_set_redirect(message, SOUP_STATUS_FOUND, location);
  addResponseHeader(message, "Cache-Control", "no-store");
}

void replyNoContent(SoupServerMessage* message) {
  soup_server_message_set_status(message, SOUP_STATUS_NO_CONTENT, nullptr);
  addResponseHeader(message, "Cache-Control", "no-store");
}

void replyMethodNotAllowed(SoupServerMessage* message, const char* allowed) {
  replyJson(message, SOUP_STATUS_METHOD_NOT_ALLOWED,
            {{"error", std::string("this path only takes ") + allowed}});
  // Appended after replyJson, so the 405 body and the Allow header go out together; allowed is a
  // list such as "GET, HEAD".
  addResponseHeader(message, "Allow", allowed);
}

void addResponseHeader(SoupServerMessage* message, const char* name, const std::string& value) {
  soup_message_headers_append(soup_server_message_get_response_headers(message), name,
                              value.c_str());
}

// Unlike headerOrNull, an absent header and an empty one both give "".
std::string requestHeader(SoupServerMessage* message, const char* name) {
  const char* value =
      soup_message_headers_get_list(soup_server_message_get_request_headers(message), name);
  return value != nullptr ? value : "";
}

std::string requestBody(SoupServerMessage* message) {
  // Flattening joins the body's chunks into one GBytes that this function owns and unrefs; null
  // data from an empty body becomes "".
  GBytes* bytes = soup_message_body_flatten(soup_server_message_get_request_body(message));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string body = data != nullptr ? std::string(data, size) : std::string();
  g_bytes_unref(bytes);
  return body;
}

nlohmann::json describeRequest(SoupServerMessage* message, std::string_view path) {
  GDateTime* now = g_date_time_new_now_utc();
  // If formatting fails the pointer is null, and the time is then recorded as an empty string.
  std::unique_ptr<char, GFreeDeleter> time(g_date_time_format_iso8601(now));
  g_date_time_unref(now);
  const char* query = g_uri_get_query(soup_server_message_get_uri(message));
  // timeMs divides wall-clock microseconds down to milliseconds: 5000123456 µs gives 5000123.
  return {
      {"time", time ? time.get() : ""},
      {"timeMs", g_get_real_time() / 1000},
      {"method", soup_server_message_get_method(message)},
      {"path", std::string(path)},
      {"query", query != nullptr ? nlohmann::json(query) : nlohmann::json(nullptr)},
      {"headers", allHeaders(message)},
      {"cookie", headerOrNull(message, "Cookie")},
      {"contentType", headerOrNull(message, "Content-Type")},
      {"userAgent", headerOrNull(message, "User-Agent")},
      {"body", requestBody(message)},
  };
}

}  // namespace demo
