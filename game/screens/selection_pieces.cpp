/*
 * Builds the pieces of a selection screen from picture, particle and skeleton files. The back
 * button, backdrop and sparkle are placed through the window size or design coordinates and added
 * to the layer the caller passes in; the back button and backdrop sprites are also returned for
 * further use. A skeleton is only created, so the caller has to place it and add it.
 */
#include "screens/selection_pieces.h"

#include <string>

#include "engine/engine.h"
#include "engine/particles.h"
#include "kit/buttons.h"
#include "shell/globals.h"
#include "shell/metrics.h"

namespace screens {

eng::SpritePtr addBackButton(eng::Node& layer, float designY, int z) {
    auto back = eng::Sprite::create("level_back.png");
    const eng::Vec2 rest = kit::backButtonScale();
    back->setScale(rest.x, rest.y);
    // The offset is added in design units, before designPoint converts the point.
    back->setPosition(shell::designPoint(60, designY + static_cast<float>(I5_Height)));
    layer.addChild(back, z);
    return back;
}

std::array<eng::SpritePtr, 3> addForestBackdrop(eng::Node& layer, bool scaleForeground) {
    constexpr const char* kPictures[] = {"animal_selection_bg_sky.png", "animal_selection_bg_forrest.png",
                                         "animal_selection_bg.png"};
    const eng::Size win = eng::director().getWinSize();
    std::array<eng::SpritePtr, 3> backdrop;
    for (std::size_t i = 0; i < backdrop.size(); ++i) {
        backdrop[i] = eng::Sprite::create(kPictures[i]);
        backdrop[i]->setPosition(win.width / 2, win.height / 2);
        // Indices 0 and 1, sky and forest, are scaled regardless of the flag; it decides only for
        // index 2.
        if (i < 2 || scaleForeground) shell::setDesignScale(*backdrop[i]);
        layer.addChild(backdrop[i], 0);
    }
    return backdrop;
}

void addSparkle(eng::Node& layer, int z) {
    auto sparkle = eng::ParticleSystem::create("Bubble_Rotation_Particle.plist");
    // Without the particle effect the screen simply goes without its sparkle.
    if (!sparkle) return;
    sparkle->setDuration(eng::ParticleSystem::kEndless);
    sparkle->setScale(designScaleMean());
    sparkle->setPosition(shell::designPoint(384, 250));
    layer.addChild(sparkle, z);
}

skel::SkeletonNodePtr createSkeleton(const char* name) {
    const std::string base(name);
    return skel::SkeletonNode::create(base + ".json", base + ".atlas", 1.0f);
}

}   // namespace screens
