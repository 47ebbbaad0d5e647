/*
 * Forwards the module's notices and requests to the page's JavaScript object. Each C++ function
 * passes C strings to an EM_JS function, which looks for the object and the handler it needs,
 * copies the text into JavaScript strings and calls the handler. Only the host call brings back an
 * answer.
 */
#include "host/web/page_bridge.h"

#include <emscripten/emscripten.h>

// The JavaScript side of each call (EM_JS functions are C functions at file scope).
// clang-format off
EM_JS(void, page_line, (const char* text), {
    if (window.tumbleroot && window.tumbleroot.line) window.tumbleroot.line(UTF8ToString(text));
});
EM_JS(int, page_host_call, (const char* classPath, const char* method, const char* signature, const char* text), {
    if (!window.tumbleroot || !window.tumbleroot.hostCall) return 0;
    try {
        // Any truthy result counts as answered. A missing text reaches the page as null, which it
        // can tell from an empty string.
        return window.tumbleroot.hostCall(UTF8ToString(classPath), UTF8ToString(method), UTF8ToString(signature),
                                          text ? UTF8ToString(text) : null) ? 1 : 0;
    } catch (e) {
        // A handler that throws counts as unanswered, and the exception does not travel on into
        // the module.
        console.warn('[page] the host call ' + UTF8ToString(method) + ' failed: ' + e);
        return 0;
    }
});
EM_JS(void, page_open_url, (const char* address), {
    if (window.tumbleroot && window.tumbleroot.openUrl) window.tumbleroot.openUrl(UTF8ToString(address));
});
EM_JS(void, page_store_flushed, (), {
    if (window.tumbleroot && window.tumbleroot.storeFlushed) window.tumbleroot.storeFlushed();
});
EM_JS(void, page_frame_shown, (), {
    if (window.tumbleroot && window.tumbleroot.frameShown) window.tumbleroot.frameShown();
});
EM_JS(void, page_fail, (const char* reason), {
    if (window.tumbleroot && window.tumbleroot.fail) window.tumbleroot.fail(UTF8ToString(reason));
});
// clang-format on

namespace host::web::page {

// The pointer only has to last for the call, as UTF8ToString makes a copy; that copy ends at the
// first NUL.
void line(const std::string& text) { page_line(text.c_str()); }

bool hostCall(const std::string& classPath, const std::string& method, const std::string& signature,
              const std::optional<std::string>& text) {
    return page_host_call(classPath.c_str(), method.c_str(), signature.c_str(), text ? text->c_str() : nullptr) != 0;
}

void openUrl(const std::string& address) { page_open_url(address.c_str()); }
void storeFlushed() { page_store_flushed(); }
void frameShown() { page_frame_shown(); }
void fail(const std::string& reason) { page_fail(reason.c_str()); }

}   // namespace host::web::page
