#include "engine/director.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/action.h"
#include "engine/engine_internal.h"
#include "engine/log.h"
#include "engine/node_internal.h"
#include "engine/trace.h"

namespace eng {

using NI = Node::Internal;

const char* transitionName(Transition::Kind k) {
    switch (k) {
        case Transition::Kind::None: return "none";
        case Transition::Kind::Fade: return "fade";
        case Transition::Kind::RoundFade: return "round-fade";
    }
    return "none";
}

struct Director::Impl {
    struct QueuedEvent {
        bool isKey = false;
        TouchPhase phase = TouchPhase::Began;
        Vec2 location;
        KeyCode key = KeyCode::Back;
        bool released = true;
    };

    std::mutex postMutex;                        // guards posted: the one state other threads touch
    std::vector<std::function<void()>> posted;   // work from any thread, for the next frame
    std::vector<std::function<void()>> runningPosted;

    ScenePtr running;   // the live scene (the incoming one during a transition)
    ScenePtr pending;   // asked for, swapped in at the end of the frame's update
    Transition pendingTransition;
    ScenePtr outgoing;   // frozen, drawn during the first half of a transition
    Transition transition;
    double transitionElapsed = 0;
    std::vector<QueuedEvent> queue, delivering;   // both keep their capacity

    bool inTransition() const { return outgoing != nullptr; }

    static void release(ScenePtr& scene) {
        if (!scene) return;
        ScenePtr leaving = std::move(scene);
        scene = nullptr;
        NI::exit(*leaving);
    }

    void finishTransition() {
        release(outgoing);
        transitionElapsed = 0;
    }

    void applyPending() {
        if (!pending) return;
        if (inTransition()) finishTransition();
        ScenePtr incoming = std::move(pending);
        pending = nullptr;
        if (Engine::Internal* in = Engine::Internal::live()) in->input.reset();
        if (pendingTransition.kind != Transition::Kind::None && pendingTransition.seconds > 0 && running) {
            outgoing = std::move(running);
            transition = pendingTransition;
            transitionElapsed = 0;
        } else {
            release(running);
        }
        running = std::move(incoming);
        NI::enter(*running);
    }
};

Director::Director() : impl_(std::make_unique<Impl>()) {}

Director::~Director() { end(); }

Scene* Director::getRunningScene() const { return impl_->running.get(); }

bool Director::isInTransition() const { return impl_->inTransition(); }

void Director::runWithScene(const ScenePtr& scene) { replaceScene(scene, Transition::none()); }

void Director::replaceScene(const ScenePtr& scene, Transition t) {
    if (!scene) {
        logLine("engine", "replaceScene: no scene given; ignored");
        return;
    }
    if (scene == impl_->running) {
        // Asking again replaces the request: asking for the running scene withdraws it.
        if (impl_->pending) {
            impl_->pending = nullptr;
            NI::setFrozen(*impl_->running, false);
            logLine("engine", "replaceScene: the running scene was asked for again; the pending request is withdrawn");
        } else {
            logLine("engine", "replaceScene: that scene is already running; ignored");
        }
        return;
    }
    const std::string name = scene->mainLayerClass();
    trace::emit("scene",
                (name.empty() ? std::string("-") : name) + " " + transitionName(t.kind) + " " + trace::real(t.seconds));
    // From now on the outgoing scene gets no timers, actions or input.
    if (impl_->running) NI::setFrozen(*impl_->running, true);
    impl_->pending = scene;
    impl_->pendingTransition = t;
}

void Director::pause() {
    if (paused_) return;
    paused_ = true;
    trace::emit("engine", "paused");
}

void Director::resume() {
    if (!paused_) return;
    paused_ = false;
    trace::emit("engine", "resumed");
}

void Director::setDispatchEnabled(bool on) {
    if (on == dispatchEnabled_) return;
    dispatchEnabled_ = on;
    trace::emit("dispatch", on ? "on" : "off");
}

void Director::queueTouch(TouchPhase phase, Vec2 windowUnits) {
    Impl::QueuedEvent e;
    e.phase = phase;
    e.location = windowUnits;
    impl_->queue.push_back(e);
}

void Director::queueKey(KeyCode key, bool released) {
    Impl::QueuedEvent e;
    e.isKey = true;
    e.key = key;
    e.released = released;
    impl_->queue.push_back(e);
}

void Director::post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(impl_->postMutex);
    impl_->posted.push_back(std::move(work));
}

void Director::runPosted() {
    Impl& m = *impl_;
    {
        std::lock_guard<std::mutex> lock(m.postMutex);
        m.runningPosted.swap(m.posted);
    }
    // Outside the lock, so posted work may post again (it then waits for the next frame).
    for (auto& work : m.runningPosted) work();
    m.runningPosted.clear();
}

void Director::frame(double dt) {
    ++frames_;
    Impl& m = *impl_;
    Engine::Internal* in = Engine::Internal::live();
    if (in) {
        in->actions.beginFrame();
        in->scheduler.beginFrame();
    }
    runPosted();
    if (paused_ || !in) {
        m.queue.clear();   // input while paused is dropped, like input while the switch is off
        return;
    }
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;   // a clock that misbehaved never moves the game

    // 1. Input. Each event checks the switch and the transition as it is delivered.
    m.delivering.swap(m.queue);
    for (const auto& e : m.delivering) {
        if (!dispatchEnabled_ || m.inTransition() || !m.running || m.pending) continue;
        ScenePtr scene = m.running;
        if (e.isKey) in->input.key(*scene, e.key, e.released);
        else in->input.touch(*scene, e.phase, e.location);
    }
    m.delivering.clear();
    in->input.endOfFrame();

    // 2. Actions, 3. timers.
    gameTime_ += dt;
    in->actions.step(dt);
    in->scheduler.step(dt);

    // 4. The scene swap: a transition that has run its time ends, a pending request applies.
    if (m.inTransition()) {
        m.transitionElapsed += dt;
        if (m.transitionElapsed + kTimeTolerance >= m.transition.seconds) m.finishTransition();
    }
    m.applyPending();
    // Everything run in this frame starts in it, so that this frame's picture shows it.
    in->actions.startAttached();

    // 5. Draw.
    drawList_.clear();
    const Affine root = Affine::identity();
    const Color4B white{};
    if (!m.inTransition()) {
        if (m.running) m.running->visit(drawList_, root, white);
        return;
    }
    const double p = m.transition.seconds > 0 ? std::min(1.0, m.transitionElapsed / m.transition.seconds) : 1.0;
    const bool firstHalf = p < 0.5;
    Scene* shown = firstHalf ? m.outgoing.get() : m.running.get();
    if (shown) shown->visit(drawList_, root, white);
    // Closing over the old scene in the first half, opening on the new one in the second.
    const double cover = firstHalf ? p * 2 : (1 - p) * 2;
    const Size win = designSize_;
    if (m.transition.kind == Transition::Kind::Fade) {
        const auto alpha = static_cast<std::uint8_t>(std::lround(std::clamp(cover, 0.0, 1.0) * 255));
        drawList_.addQuad(nullptr, Rect{{0, 0}, win}, root, Color4B{0, 0, 0, alpha});
    } else {
        DrawCommand iris;
        iris.kind = DrawCommand::Kind::Iris;
        iris.center = {win.width / 2, win.height / 2};
        const float full = std::sqrt(win.width * win.width + win.height * win.height) / 2;
        iris.radius = static_cast<float>(full * (1 - std::clamp(cover, 0.0, 1.0)));
        iris.color = Color4B{0, 0, 0, 255};
        drawList_.add(iris);
    }
}

void Director::end() {
    Impl& m = *impl_;
    m.queue.clear();
    m.pending = nullptr;   // never entered: nothing to stop
    Impl::release(m.outgoing);
    Impl::release(m.running);
    if (Engine::Internal* in = Engine::Internal::live()) in->input.reset();
    drawList_.clear();
}

}   // namespace eng
