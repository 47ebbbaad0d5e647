// The page's JavaScript host (page/page.js, the object window.tumbleroot), as the module calls it.
// Every function is safe to call before the page has set the object up: the call is then a no-op
// (false for hostCall).
#pragma once

#include <optional>
#include <string>

namespace host::web::page {

// One engine line for the page's log (the console, and the lines the page keeps).
void line(const std::string& text);
// A host call of the game; true when the page answered it.
bool hostCall(const std::string& classPath, const std::string& method, const std::string& signature,
              const std::optional<std::string>& text);
// Asks a grown-up before opening `address` in a new tab.
void openUrl(const std::string& address);
// The settings file was written: the page copies it into the browser's storage.
void storeFlushed();
// A frame is on the canvas.
void frameShown();
// The game cannot go on: the page says why in words a parent understands ("webgl", "crash").
void fail(const std::string& reason);

}   // namespace host::web::page
