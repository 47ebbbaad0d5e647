// A particle system loaded from a particle-designer .plist (XML property list): gravity and radial
// modes, the common keys (see the loader for the list). A missing or malformed file gives an empty
// emitter (emits nothing, draws nothing) and one log line; never a crash. A duration of −1
// (kEndless) emits forever.
//
// A one-shot emitter cleans up after itself: once its emission has ended because its duration ran
// out and its last particle has died, it leaves its parent (in the next action pass), so effects
// fired again and again never pile up in a layer. An endless emitter is never done and stays. The
// switch setRemoveWhenDone(false) keeps a finished emitter, and an emitter that the game stops or
// restarts itself (stopSystem, resetSystem) is one it manages and reuses, so those calls turn the
// switch off too. The emitter's source is the node's position; particles live in the node's space (the
// plist's sourcePositionx/y, a place on the designer's canvas, is read but not used as an offset).
//
// The system updates itself every frame while it runs and has particles or is emitting; a finished
// emitter left in a layer costs nothing per frame. Particles draw as quads of the plist's texture
// (looked up beside the plist, then in the resource folder, then the embedded textureImageData),
// or as solid squares of their colour when there is none. Spread values ("value ± variance") come
// from the emitter's own random stream, so particles never use up values the game draws from the
// engine's random source (nor the values a test injected there).
#pragma once

#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/node.h"
#include "engine/random.h"

namespace eng {

struct ParticleConfig {
    int maxParticles = 0;
    float duration = -1;
    float lifespan = 1, lifespanVar = 0;
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    int emitterType = 0;   // 0 gravity, 1 radial
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    float startSize = 0, startSizeVar = 0, finishSize = -1, finishSizeVar = 0;
    float startColor[4] = {1, 1, 1, 1}, startColorVar[4] = {0, 0, 0, 0};
    float finishColor[4] = {1, 1, 1, 0}, finishColorVar[4] = {0, 0, 0, 0};
    float rotationStart = 0, rotationStartVar = 0, rotationEnd = 0, rotationEndVar = 0;
    Vec2 sourcePosition, sourcePositionVar;
    int blendSource = 770, blendDestination = 771;
    float emissionRate = 0;
    std::string textureFile;                       // resolved relative to the plist's folder, then the resource folder
    std::vector<unsigned char> textureImageData;   // decoded bytes of an embedded image, if any
};

// Parses a plist file's text. Returns false (and leaves `out` at defaults) when malformed,
// with `error` saying why.
bool parseParticlePlist(const std::string& xml, ParticleConfig& out, std::string& error);

class ParticleSystem : public Node {
public:
    static std::shared_ptr<ParticleSystem> create(const std::string& plistFile);
    bool init() override;
    bool init(const std::string& plistFile);
    std::string_view kind() const override { return "particles"; }
    std::string dumpExtra() const override;

    static constexpr float kEndless = -1;   // the duration of an emitter that never stops

    void stopSystem();    // no new particles; the living ones finish (and the emitter stays)
    void resetSystem();   // restart emission from zero elapsed time, clearing particles (it stays)
    void setRemoveWhenDone(bool remove) { removeWhenDone_ = remove; }
    bool removesWhenDone() const { return removeWhenDone_; }
    bool isActive() const { return active_; }
    void setDuration(float d) { config_.duration = d; }
    std::size_t particleCount() const { return particles_.size(); }
    const ParticleConfig& config() const { return config_; }
    bool empty() const { return config_.maxParticles <= 0; }

    void update(float dt) override;
    void draw(DrawList& out, const Affine& world, Color4B color) override;
    void onEnter() override;

private:
    struct Particle {
        Vec2 pos, start, velocity;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0;
        float color[4] = {1, 1, 1, 1}, deltaColor[4] = {0, 0, 0, 0};
        float life = 0;
    };
    void emitOne();
    void endEmission();
    void updateParticle(Particle& p, float dt) const;
    TexturePtr loadTexture() const;
    std::string file_;
    ParticleConfig config_;
    TexturePtr texture_;
    std::vector<Particle> particles_;
    float elapsed_ = 0;
    float emitCarry_ = 0;
    bool active_ = false;
    bool removeWhenDone_ = true;
    BlendMode blend_ = BlendMode::Normal;
    RandomSource rng_;
};
using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}   // namespace eng
