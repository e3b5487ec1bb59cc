#include "Replies.h"

#include <memory>

namespace demo {

namespace {

struct GFreeDeleter {
  void operator()(void* pointer) const { g_free(pointer); }
};

// A header that is absent is recorded as null, so a test can tell it from an empty one.
nlohmann::json header_or_null(SoupServerMessage* message, const char* name) {
  const char* value =
      soup_message_headers_get_list(soup_server_message_get_request_headers(message), name);
  return value != nullptr ? nlohmann::json(value) : nlohmann::json(nullptr);
}

nlohmann::json all_headers(SoupServerMessage* message) {
  nlohmann::json headers = nlohmann::json::object();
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

std::string json_text(const nlohmann::json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

void reply_json(SoupServerMessage* message, guint status, const nlohmann::json& body) {
  soup_server_message_set_status(message, status, nullptr);
  reply_bytes(message, "application/json", json_text(body));
  add_response_header(message, "Cache-Control", "no-store");
}

void reply_html(SoupServerMessage* message, guint status, std::string_view title,
                std::string_view text) {
  std::unique_ptr<char, GFreeDeleter> safe_title(
      g_markup_escape_text(title.data(), static_cast<gssize>(title.size())));
  std::unique_ptr<char, GFreeDeleter> safe_text(
      g_markup_escape_text(text.data(), static_cast<gssize>(text.size())));
  const std::string page =
      std::string(
          "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
          "<title>") +
      safe_title.get() + "</title><link rel=\"stylesheet\" href=\"/site.css\"></head><body><main>" +
      "<h1>" + safe_title.get() + "</h1><p>" + safe_text.get() +
      "</p><p><a href=\"/index.html\">Back to the intranet home</a></p></main></body></html>\n";
  soup_server_message_set_status(message, status, nullptr);
  reply_bytes(message, "text/html; charset=utf-8", page);
}

void reply_bytes(SoupServerMessage* message, const std::string& content_type,
                 const std::string& body) {
  soup_server_message_set_response(message, content_type.c_str(), SOUP_MEMORY_COPY, body.data(),
                                   body.size());
}

void reply_redirect(SoupServerMessage* message, const char* location) {
  soup_server_message_set_redirect(message, SOUP_STATUS_FOUND, location);
  add_response_header(message, "Cache-Control", "no-store");
}

void reply_no_content(SoupServerMessage* message) {
  soup_server_message_set_status(message, SOUP_STATUS_NO_CONTENT, nullptr);
  add_response_header(message, "Cache-Control", "no-store");
}

void reply_method_not_allowed(SoupServerMessage* message, const char* allowed) {
  reply_json(message, SOUP_STATUS_METHOD_NOT_ALLOWED,
             {{"error", std::string("this path only takes ") + allowed}});
  add_response_header(message, "Allow", allowed);
}

void add_response_header(SoupServerMessage* message, const char* name, const std::string& value) {
  soup_message_headers_append(soup_server_message_get_response_headers(message), name,
                              value.c_str());
}

std::string request_header(SoupServerMessage* message, const char* name) {
  const char* value =
      soup_message_headers_get_list(soup_server_message_get_request_headers(message), name);
  return value != nullptr ? value : "";
}

std::string request_body(SoupServerMessage* message) {
  GBytes* bytes = soup_message_body_flatten(soup_server_message_get_request_body(message));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string body = data != nullptr ? std::string(data, size) : std::string();
  g_bytes_unref(bytes);
  return body;
}

nlohmann::json describe_request(SoupServerMessage* message, std::string_view path) {
  GDateTime* now = g_date_time_new_now_utc();
  std::unique_ptr<char, GFreeDeleter> time(g_date_time_format_iso8601(now));
  g_date_time_unref(now);
  const char* query = g_uri_get_query(soup_server_message_get_uri(message));
  return {
      {"time", time ? time.get() : ""},
      {"timeMs", g_get_real_time() / 1000},
      {"method", soup_server_message_get_method(message)},
      {"path", std::string(path)},
      {"query", query != nullptr ? nlohmann::json(query) : nlohmann::json(nullptr)},
      {"headers", all_headers(message)},
      {"cookie", header_or_null(message, "Cookie")},
      {"contentType", header_or_null(message, "Content-Type")},
      {"userAgent", header_or_null(message, "User-Agent")},
      {"body", request_body(message)},
  };
}

}  // namespace demo
