// The director runs the frame loop over the running scene.
//
// One frame, in this order: run the work posted from other threads; deliver queued input events;
// step every running action by dt; fire due timers in the order they were scheduled; apply a
// pending scene replacement; start the actions run in this frame; draw into the frame's draw list.
//
// Timing rule (the one rule for actions and timers; action.h and the action manager follow it):
// the frame at T is the one whose step brings the game time to T. An action or a timer of d
// seconds started anywhere in that frame (posted work, a touch or key handler, an action's
// callback, a timer, a scene's build at the swap) counts from T, whichever pass started it:
// - an action starts at the end of that frame's update with a step of 0 s, so its start is seen
//   in the frame at T (an instant scale to 0 from a tap hides the node in that very frame) and
//   an instant first part happens there (a sound action that comes first sounds from T);
// - it is stepped by dt from the next frame on, and ends in the frame at T + d, as a timer of d
//   seconds fires in the frame at T + d. A sound action of d seconds thus sounds for d seconds.
// Started between frames (before the first one, or by a test between two frames) counts as
// started in the frame before: it starts with the first step of the next frame.
//
// Replacing the running scene takes effect at the end of the frame's update in which it is asked
// for; from the moment it is asked for, the outgoing scene gets no more timers, actions or input.
// Asking again before the swap replaces the request (asking for the running scene withdraws it,
// and the running scene goes on). With a transition of d seconds both scenes are drawn (fade
// through black, or a round fade: an iris that closes on the old scene and opens on the new one);
// the incoming scene runs from the transition's start, the outgoing one is frozen until it is
// released when the transition ends. At the swap the old scene leaves: its
// actions are stopped, its timers cancelled, its listeners removed, and it is released.
//
// Pausing stops the clock for actions and timers and stops drawing; audio is not touched.
//
// Threads: everything here runs on the engine thread (the one that calls frame()), except post(),
// which any thread may call: the work runs on the engine thread at the start of the next frame,
// before its input, in the order it was posted, also while the engine is paused.
//
// The first scene (runWithScene) is a request like any other: it enters at the end of the next
// frame's update, so its timers first count in the frame after. A request names the scene in the
// trace as `scene CLASS TRANSITION SECONDS` (CLASS from Scene::mainLayerClass(), "-" when no
// child has a class). A transition asked for while another runs ends the running one at once.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/draw_list.h"
#include "engine/events.h"
#include "engine/scene.h"

namespace eng {

struct Transition {
    enum class Kind { None, Fade, RoundFade };
    Kind kind = Kind::None;
    float seconds = 0;
    static Transition none() { return {}; }
    static Transition fade(float s) { return {Kind::Fade, s}; }
    static Transition roundFade(float s) { return {Kind::RoundFade, s}; }
};
const char* transitionName(Transition::Kind k);   // "none", "fade", "round-fade"

// The drawing context an application asks for.
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamples = 0;
};

class Director {
public:
    Director();
    ~Director();

    // --- view and design size --------------------------------------------------------------------
    bool hasView() const { return !viewName_.empty(); }
    void createView(const std::string& name) { viewName_ = name; }
    const std::string& viewName() const { return viewName_; }
    // The fixed design window, stretched to the real window with an exact fit (each axis alone).
    void setDesignSize(Size s) { designSize_ = s; }
    Size getWinSize() const { return designSize_; }
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double getFrameInterval() const { return frameInterval_; }
    void setStatsShown(bool shown) { statsShown_ = shown; }

    // --- scenes ----------------------------------------------------------------------------------
    void runWithScene(const ScenePtr& scene);
    void replaceScene(const ScenePtr& scene, Transition t = Transition::none());
    Scene* getRunningScene() const;   // the incoming scene during a transition
    bool isInTransition() const;

    // --- pause -----------------------------------------------------------------------------------
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- input -----------------------------------------------------------------------------------
    void setDispatchEnabled(bool on);
    bool isDispatchEnabled() const { return dispatchEnabled_; }
    // Queued by the backend; delivered at the start of the next frame (dropped when the switch is
    // off or a transition runs at delivery time).
    void queueTouch(TouchPhase phase, Vec2 windowUnits);
    void queueKey(KeyCode key, bool released = true);

    // --- work from other threads ---------------------------------------------------------------
    // Thread-safe. Work posted while the frame's posted work runs waits for the next frame.
    void post(std::function<void()> work);

    // --- the loop --------------------------------------------------------------------------------
    // Runs one frame of dt seconds (the backend measures and clamps dt; headless steps 1/60 s; a
    // negative, NaN or endless dt counts as 0) and fills drawList(); the backend presents it. While paused a frame does nothing at all:
    // its queued input is dropped, and no action, timer, scene swap or drawing runs (a pending
    // swap waits for the resume).
    void frame(double dt);
    const DrawList& drawList() const { return drawList_; }
    double gameTime() const { return gameTime_; }   // sum of unpaused dt
    std::uint64_t frameCount() const { return frames_; }

    // Releases every scene (stop steps run) — used at shutdown.
    void end();

    struct Impl;

private:
    void runPosted();
    std::unique_ptr<Impl> impl_;
    std::string viewName_;
    Size designSize_{};   // set by the application (EngineConfig::designSize, then its launch)
    double frameInterval_ = 1.0 / 60;
    bool statsShown_ = false;
    bool paused_ = false;
    bool dispatchEnabled_ = true;
    double gameTime_ = 0;
    std::uint64_t frames_ = 0;
    DrawList drawList_;
};

}   // namespace eng
