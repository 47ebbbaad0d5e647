// The desktop's PlatformServices: opening a web address in the user's browser.
//
// The opener (xdg-open) is started with posix_spawnp and gets the address as its one argument —
// no shell ever sees it — and only web addresses (http, https) are passed on, so an address can
// neither become an option of the opener nor open a local file or program. Started openers are
// reaped without blocking (reap() runs every frame and at the end; one still running then is
// left to init).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/platform.h"

namespace eng::sdl {

class DesktopPlatform : public PlatformServices {
public:
    // `opener` is the program looked up on PATH (a test can put its own script there).
    explicit DesktopPlatform(std::string opener = "xdg-open");
    ~DesktopPlatform() override;

    void openUrl(const std::string& address) override;
    // Off: addresses are logged, never opened (kiosk mode: a browser is a way out of the game).
    void setOpening(bool on) { opening_ = on; }
    // Collects openers that have finished; cheap when none is running.
    void reap();
    std::size_t runningOpeners() const { return children_.size(); }

    // Whether an address may be handed to the opener: http:// or https://, no control characters.
    static bool isWebAddress(const std::string& address);

private:
    std::string opener_;
    bool opening_ = true;
    std::vector<pid_t> children_;
};

}   // namespace eng::sdl
