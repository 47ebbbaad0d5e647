/*
 * Defines the weak references, which start empty and never keep a layer alive.
 */
#include "characters/character_views.h"

std::weak_ptr<Animation_Common_Class> anim_subLevel;
std::weak_ptr<Animation_Common_Class> animView1;
std::weak_ptr<Animation_Common_Class> animView1_count;
std::weak_ptr<Animation_Common_Class> animView2;
std::weak_ptr<Animation_Common_Class> animView3;
