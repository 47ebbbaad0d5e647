// The host application around the game on the desktop: the answers to the game's host calls.
//
// The desktop shows no ads and no promotions, so those calls are found and do nothing. Analytics
// stay on the machine: each screen report is one log line (tag "analytics"), never a network
// request. The back key on the title screen (getInstance) is answered and the game stays open;
// leaving is the window's close button or Ctrl+Q. A method the desktop does not have is a failed
// lookup: logged, and the game goes on as if it had been called.
//
// Every call also writes the trace line `host CLASS METHOD SIGNATURE ["ARG"]` when a trace runs.
#pragma once

#include <optional>
#include <string>

#include "shell/host_interface.h"

namespace host::desktop {

class DesktopHost : public shell::HostInterface {
public:
    bool callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                    const std::optional<std::string>& text) override;
};

}   // namespace host::desktop
