// A running game's state as text, in the headless driver's formats, for every host's readers
// (the driver's `dump` and `store`, the phone bridge's GameLoop.dump and GameLoop.store).
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/store.h"

namespace eng {

// The node tree of `root`: one line per node in drawing order (a parent before its children, the
// children in z-order then arrival order), two spaces of indent per depth.
std::string dumpTree(const Node& root);
// The running scene's tree between the lines "dump begin" and "dump end".
std::string dumpScene(Engine& engine);
// One line "store KEY TYPE VALUE" per entry, keys sorted.
std::string storeListing(const SettingsStore& store);

}   // namespace eng
