#pragma once

#include <libsoup/soup.h>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace demo {

// Small helpers that fill in a server message's answer, so the handlers stay about what they
// answer rather than how.
void replyJson(SoupServerMessage* message, guint status, const nlohmann::json& body);
void replyHtml(SoupServerMessage* message, guint status, std::string_view title,
               std::string_view text);
void replyBytes(SoupServerMessage* message, const std::string& contentType,
                const std::string& body);
void replyRedirect(SoupServerMessage* message, const char* location);
void replyNoContent(SoupServerMessage* message);
// 405 with an Allow header naming the methods the path takes.
void replyMethodNotAllowed(SoupServerMessage* message, const char* allowed);
void addResponseHeader(SoupServerMessage* message, const char* name, const std::string& value);

// A request header's value, or an empty string when it was not sent.
std::string requestHeader(SoupServerMessage* message, const char* name);
std::string requestBody(SoupServerMessage* message);

// A JSON record of a request for the log: its time, method, path, every header, the cookie,
// content type and user agent, and the body as text.
nlohmann::json describeRequest(SoupServerMessage* message, std::string_view path);

// JSON text that never throws: bytes that are not UTF-8 (the body of a request can hold
// anything) are replaced rather than refused.
std::string jsonText(const nlohmann::json& value, int indent = -1);

}  // namespace demo
