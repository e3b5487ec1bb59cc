/*
 * Puts a user script into every frame that wraps alert() and confirm(). Each call first posts the
 * frame's address, together with a random secret made for each instance, to a named message
 * handler. onMessage keeps the address only when the secret matches. takeReportedFrame hands the
 * address out once and clears it. The destructor disconnects the signal and drops the manager
 * reference taken in the constructor.
 */
#include "platform/desktop/PanelFrames.h"

#include "platform/glib/GObjectPtr.h"

#include <memory>
#include <utility>

namespace platform::desktop {

namespace {

constexpr const char* kHandlerName = "intranetPanelFrame";

// Runs before the page's own scripts, so the page only ever sees the reporting alert() and
// confirm(); the secret stays in the closure.
std::string reportingScript(const std::string& secret) {
  // The secret is spliced into a single-quoted literal; a UUID string holds only hex digits and
  // hyphens, so it needs no escaping. Without the handler, as in a view lacking it, the script
  // changes nothing.
  return "(() => {"
         "  const handler = window.webkit && window.webkit.messageHandlers &&"
         "                  window.webkit.messageHandlers." +
         std::string(kHandlerName) +
         ";"
         "  if (!handler) return;"
         "  const post = handler.postMessage.bind(handler);"
         "  const secret = '" +
         secret +
         "';"
         "  for (const name of ['alert', 'confirm']) {"
         "    const original = window[name];"
         "    if (typeof original !== 'function') continue;"
         "    window[name] = function (...args) {"
         "      post({secret, frame: String(window.location.href)});"
         "      return original.apply(window, args);"
         "    };"
         "  }"
         "})();";
}

// A missing or non-string property gives an empty string, which never equals the non-empty UUID
// secret.
std::string propertyText(JSCValue* object, const char* name) {
  const glib::GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get()))
    return {};
  const std::unique_ptr<char, decltype(&g_free)> text(jsc_value_to_string(value.get()), g_free);
  return text ? std::string(text.get()) : std::string();
}

}  // namespace

PanelFrames::PanelFrames(WebKitUserContentManager* manager)
    : manager_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(manager))) {
  // The returned string is newly allocated, so it is copied into secret_ and freed.
  gchar* secret = g_uuid_string_random();
  secret_ = secret;
  g_free(secret);
  // The detailed signal name limits the callback to messages sent to this handler.
  g_signal_connect(manager_, (std::string("script-message-received::") + kHandlerName).c_str(),
                   G_CALLBACK(&PanelFrames::onMessage), this);
  webkit_user_content_manager_register_script_message_handler(manager_, kHandlerName, nullptr);
  WebKitUserScript* script = webkit_user_script_new(
      reportingScript(secret_).c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager_, script);
  webkit_user_script_unref(script);
}

PanelFrames::~PanelFrames() {
  // Disconnecting by data keeps the manager, which may outlive this object, from calling onMessage
  // with a dangling pointer.
  g_signal_handlers_disconnect_by_data(manager_, this);
  g_object_unref(manager_);
}

std::optional<URL> PanelFrames::takeReportedFrame() {
  // std::exchange leaves reported_ empty, so a single report answers at most one panel.
  return std::exchange(reported_, std::nullopt);
}

void PanelFrames::onMessage(WebKitUserContentManager*, JSCValue* message, gpointer data) {
  auto* self = static_cast<PanelFrames*>(data);
  // A non-object message or a wrong secret is ignored and leaves any earlier report in place.
  if (!jsc_value_is_object(message) || propertyText(message, "secret") != self->secret_)
    return;
  // A later matching report overwrites one that has not yet been taken.
  self->reported_ = URL::fromStringEncodingInvalidCharacters(propertyText(message, "frame"));
}

}  // namespace platform::desktop
