// The browser's answers to the game: its host calls, web addresses and engine lines, all handed
// to the page's JavaScript host (page_bridge.h).
//
// Host calls: every method of the game's list is answered by the page, which writes ads,
// promotions and analytics to the console and sends nothing anywhere; a method not on the list is
// a failed lookup, logged, as on every host. Web addresses go to the page, which opens them in a
// new tab (the game has asked a grown-up its question before it asks for one). Engine lines go to the page's log; a store flush also tells the
// page to copy the settings file into the browser's storage.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform.h"
#include "engine/trace.h"
#include "shell/host_interface.h"

namespace host::web {

class WebHost : public shell::HostInterface {
public:
    bool callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                    const std::optional<std::string>& text) override;
};

class WebPlatform : public eng::PlatformServices {
public:
    void openUrl(const std::string& address) override;
};

// Lines go to the page as "T.TTT KIND DETAILS", T the game's clock in seconds, as the headless
// driver writes them.
class PageLog : public eng::TraceSink {
public:
    void traceLine(std::string_view line) override;
    void advanceClock(double seconds) { clock_ += seconds; }
    // Tells the page about the store flushes since the last call, if there were any.
    void handOverStore();

private:
    double clock_ = 0;
    bool flushed_ = false;
};

}   // namespace host::web
