/*
 * Runs a particle emitter as a scene node: init turns a plist into a config, blend mode and
 * texture, update emits, ages and removes particles, and draw makes one quad from each visible
 * particle. A missing or malformed file is logged and leaves an emitter with default settings
 * instead of failing creation. The particle vector, the active flag and the time counters are
 * shared by update and the stop and reset calls. The per-frame timer is started on entering the
 * scene or by a reset, and update cancels it once emission has ended and the last particle is
 * gone.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"

namespace eng {
namespace {
constexpr int kParticleCap = 10000;   // more than any effect needs; guards against a bad file
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// FNV-1a: each emitter's random stream starts from its file name, so a run repeats exactly.
std::uint32_t nameSeed(const std::string& s) {
    std::uint32_t h = 2166136261u;
    // Bytes are taken as unsigned so that characters above 127 hash alike whether or not char is
    // signed. The multiplication is meant to wrap at 32 bits.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// GL blend factors of the plist: ONE = 1, SRC_ALPHA = 770, ONE_MINUS_SRC_ALPHA = 771,
// DST_COLOR = 774, ONE_MINUS_SRC_COLOR = 769.
BlendMode blendFor(int source, int destination) {
    // The order matters: a destination of ONE means additive whatever the source is. Pairs not
    // listed, as well as the usual 770 with 771, fall through to Normal.
    if (destination == 1) return BlendMode::Additive;
    if (source == 774 && destination == 0) return BlendMode::Multiply;
    if (source == 1 && destination == 769) return BlendMode::Screen;
    return BlendMode::Normal;
}

// The slash is kept so that a file name can be appended directly: "fx/fire.plist" gives "fx/", and
// a bare name gives an empty string.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}   // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    // The namespace is spelled out because a plain create would find this member function instead
    // of the template.
    return eng::create<ParticleSystem>(plistFile);
}

bool ParticleSystem::init() { return Node::init(); }

bool ParticleSystem::init(const std::string& plistFile) {
    if (!Node::init()) return false;
    file_ = plistFile;
    rng_.reseed(nameSeed(plistFile));
    Engine* engine = Engine::current();
    const auto text = engine ? engine->files().readText(plistFile) : std::nullopt;
    if (!text) {
        logLine("particles", "particle file not found: " + plistFile);
        return true;   // an empty emitter
    }
    std::string error;
    if (!parseParticlePlist(*text, config_, error)) {
        logLine("particles", "particle file " + plistFile + " is malformed: " + error);
        config_ = ParticleConfig{};
        return true;
    }
    // Only the count is cut. An emission rate the parser derived from the larger count stays as it
    // was, so the emitter simply reaches its limit sooner.
    if (config_.maxParticles > kParticleCap) {
        logLine("particles", plistFile + " asks for " + std::to_string(config_.maxParticles) + " particles; using " +
                                 std::to_string(kParticleCap));
        config_.maxParticles = kParticleCap;
    }
    // update emits only while the size is below this count, so the vector does not reallocate
    // during play.
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
    blend_ = blendFor(config_.blendSource, config_.blendDestination);
    texture_ = loadTexture();
    active_ = !empty();
    return true;
}

// Tries the image beside the plist, then the name as written, then the embedded data. The first
// named file that exists decides the result, even if the cache returns null for it. A null texture
// is allowed; a config that names and embeds nothing gets it without a log line.
TexturePtr ParticleSystem::loadTexture() const {
    Engine* engine = Engine::current();
    if (!engine) return nullptr;
    FileUtils& files = engine->files();
    const std::string& name = config_.textureFile;
    if (!name.empty()) {
        const std::string beside = name.front() == '/' ? name : folderOf(files.fullPath(file_)) + name;
        if (files.exists(beside)) return engine->textures().get(beside);
        if (files.exists(name)) return engine->textures().get(name);
    }
    if (!config_.textureImageData.empty()) {
        const std::string key = files.fullPath(file_) + "#textureImageData";
        if (!TextureCache::withinBudget(key, config_.textureImageData)) return nullptr;   // logged
        if (auto t = engine->render().loadTextureData(key, config_.textureImageData)) return t;
        logLine("particles", "the embedded texture of " + file_ + " does not decode; drawing plain squares");
        return nullptr;
    }
    if (!name.empty()) logLine("particles", "texture " + name + " of " + file_ + " not found; drawing plain squares");
    return nullptr;
}

std::string ParticleSystem::dumpExtra() const { return " file=" + trace::quoted(file_); }

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Leaving the scene cancels the node's timers, so each entry has to schedule the update again.
    // An emitter that was stopped with particles still alive also needs it, to let them finish.
    if (active_ || !particles_.empty()) scheduleUpdate();
}

void ParticleSystem::endEmission() {
    active_ = false;
    emitCarry_ = 0;
}

void ParticleSystem::stopSystem() {
    // An emitter stopped by hand stays in the tree after its last particle dies; particles already
    // alive play out their lives.
    removeWhenDone_ = false;
    endEmission();
}

// Starts over at once, discarding live particles and any pending self-removal. The random stream
// is not reseeded, so a second run differs from the first. If the node is not running, onEnter
// does the scheduling later.
void ParticleSystem::resetSystem() {
    removeWhenDone_ = false;
    particles_.clear();
    elapsed_ = 0;
    emitCarry_ = 0;
    active_ = !empty();
    if (active_ && isRunning()) scheduleUpdate();
}

// Every spread() call advances the random stream, so adding, removing or reordering draws changes
// all later particles of the emitter. Each property is its base plus variance times a draw: a
// lifespan of 2 with variance 0.5 and a draw of -0.5 gives 1.75 seconds.
void ParticleSystem::emitOne() {
    const ParticleConfig& c = config_;
    auto spread = [this] { return rng_.nextMinus1To1(); };
    Particle p;
    p.life = std::max(0.0f, c.lifespan + c.lifespanVar * spread());
    // Zero life gives zero rates of change instead of a division by zero; update then drops the
    // particle in the same pass.
    const float invLife = p.life > 0 ? 1.0f / p.life : 0.0f;

    p.start = {c.sourcePositionVar.x * spread(), c.sourcePositionVar.y * spread()};
    p.pos = p.start;

    for (int i = 0; i < 4; ++i) {
        const float from = clamp01(c.startColor[i] + c.startColorVar[i] * spread());
        const float to = clamp01(c.finishColor[i] + c.finishColorVar[i] * spread());
        p.color[i] = from;
        // Change per second, so that the end colour is reached as life runs out: from 1 to 0 over
        // 2 seconds is -0.5.
        p.deltaColor[i] = (to - from) * invLife;
    }

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * spread());
    // A finish size of exactly -1 means the particle keeps its starting size; no random draw is
    // used in that case.
    if (c.finishSize == -1) {
        p.deltaSize = 0;
    } else {
        const float to = std::max(0.0f, c.finishSize + c.finishSizeVar * spread());
        p.deltaSize = (to - p.size) * invLife;
    }

    p.rotation = c.rotationStart + c.rotationStartVar * spread();
    const float rotationTo = c.rotationEnd + c.rotationEndVar * spread();
    p.deltaRotation = (rotationTo - p.rotation) * invLife;

    const float direction = (c.angle + c.angleVar * spread()) * kDegToRad;
    if (c.emitterType == 0) {
        const float speed = c.speed + c.speedVar * spread();
        p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
        p.radialAccel = c.radialAccel + c.radialAccelVar * spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * spread();
    } else {
        // The particle circles its start point while the radius goes from the maximum to the
        // minimum: 100 to 20 over 4 seconds is -20 per second.
        p.radius = c.maxRadius + c.maxRadiusVar * spread();
        const float radiusTo = c.minRadius + c.minRadiusVar * spread();
        p.deltaRadius = (radiusTo - p.radius) * invLife;
        p.angle = direction;
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * spread()) * kDegToRad;
        p.pos = p.start + Vec2{std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    particles_.push_back(p);
}

void ParticleSystem::updateParticle(Particle& p, float dt) const {
    if (config_.emitterType == 0) {
        // Radial and tangential accelerations follow the particle's direction from the source.
        Vec2 radial{};
        const float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
        // At the exact centre there is no direction, so both accelerations vanish and gravity
        // alone acts. The tangential vector is the radial one turned a quarter counter-clockwise:
        // (1, 0) gives (0, 1).
        if (len > 0) radial = {p.pos.x / len, p.pos.y / len};
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel = config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // The position uses the velocity just updated: from rest, gravity -100 and a step of 0.1
        // give velocity -10 and a move of -1 in the same frame.
        p.velocity = p.velocity + accel * dt;
        p.pos = p.pos + p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;   // held in radians per second
        p.radius += p.deltaRadius * dt;
        p.pos = p.start + Vec2{std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    for (int i = 0; i < 4; ++i) p.color[i] = clamp01(p.color[i] + p.deltaColor[i] * dt);
}

void ParticleSystem::update(float dt) {
    const auto capacity = static_cast<std::size_t>(config_.maxParticles);
    if (active_) {
        elapsed_ += dt;
        if (config_.emissionRate > 0) {
            const float interval = 1.0f / config_.emissionRate;
            // Time counts towards the next particle only while there is room for it, so a full
            // emitter does not burst when room comes back.
            if (particles_.size() < capacity) emitCarry_ += dt;
            // May emit several in one frame: at 100 per second a step of 0.035 emits three and
            // carries about 0.005 over. New particles are then aged by the full step in the loop
            // below.
            while (particles_.size() < capacity && emitCarry_ >= interval) {
                emitOne();
                emitCarry_ -= interval;
            }
        }
        // A negative duration never expires. The test comes after emission, so the frame in which
        // time runs out still emits.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) endEmission();
    }
    // The index stays put after a removal, because the last particle has moved into this slot and
    // must still be aged this frame.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life > 0) {
            updateParticle(p, dt);
            ++i;
        } else {
            p = particles_.back();   // order does not matter; keep the vector packed
            particles_.pop_back();
        }
    }
    if (!active_ && particles_.empty()) {
        unscheduleUpdate();
        // Through an action, so the emitter is not released inside its own update.
        if (removeWhenDone_ && getParent() != nullptr) runAction(act::removeSelf());
    }
}

void ParticleSystem::draw(DrawList& out, const Affine& world, Color4B color) {
    const Texture* texture = texture_.get();
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        // Rotation is clockwise on screen: turn by −rotation in the y-up space.
        const float r = -p.rotation * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        const Affine local{cs, sn, -sn, cs, p.pos.x, p.pos.y};
        const float half = p.size * 0.5f;
        // The particle's channels are kept within 0 to 1, so the products fit a byte: 0.5 times
        // 255 rounds to 128.
        const Color4B tint{
            static_cast<std::uint8_t>(std::lround(p.color[0] * static_cast<float>(color.r))),
            static_cast<std::uint8_t>(std::lround(p.color[1] * static_cast<float>(color.g))),
            static_cast<std::uint8_t>(std::lround(p.color[2] * static_cast<float>(color.b))),
            static_cast<std::uint8_t>(std::lround(p.color[3] * static_cast<float>(color.a))),
        };
        // The square is centred on the origin so that it turns about its own middle; local places
        // it in the emitter's space before world is applied.
        out.addQuad(texture, Rect{{-half, -half}, {p.size, p.size}}, local.then(world), tint, {0, 0}, {1, 1}, blend_);
    }
}

}   // namespace eng
