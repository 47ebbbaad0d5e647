// The character layer of each scene that has one, for the code that drives it from outside the
// layer. A scene stores its layer here when it builds it; the reference is weak, so once the
// scene is released it reads as empty (lock() gives null) instead of pointing at a freed layer.
#pragma once

#include <memory>

class Animation_Common_Class;

extern std::weak_ptr<Animation_Common_Class> anim_subLevel;     // mode selection
extern std::weak_ptr<Animation_Common_Class> animView1;         // Learn
extern std::weak_ptr<Animation_Common_Class> animView1_count;   // Count
extern std::weak_ptr<Animation_Common_Class> animView2;         // Play
extern std::weak_ptr<Animation_Common_Class> animView3;         // Pop
