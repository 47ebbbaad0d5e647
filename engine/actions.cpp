// The plain actions of the catalogue: timed changes of one property, and the instant actions.
// The composites (sequence, spawn, repeat, speed, eases) are in action_composites.cpp.
#include "engine/actions.h"

#include <algorithm>
#include <cmath>

namespace eng::act {

namespace {

// update() gets exactly 1 at the end, where every action lands on its exact end value; an ease
// may pass values beyond 1 (or below 0) on the way, which are followed like any other.
Vec2 lerp(Vec2 a, Vec2 b, float p) { return a + (b - a) * p; }
float lerp(float a, float b, float p) { return a + (b - a) * p; }
// Clamped because a back ease can send p outside 0..1, and converting a float that does not fit a
// byte is undefined. From 0 to 255 at p = 1.1 gives about 280, stored as 255.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float p) {
    const float v = std::round(static_cast<float>(a) + (static_cast<float>(b) - a) * p);
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// Move-to / move-by / jump-to / jump-by: one class, since a move is a jump of no height.
class Move : public IntervalAction {
public:
    enum class Mode { To, By };
    // At least one jump is kept, since update() multiplies the progress by this count to find its
    // place in the arc.
    Move(double d, Mode mode, Vec2 v, float height, int jumps)
        : IntervalAction(d), mode_(mode), value_(v), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    void update(float p) override {
        Node* t = getTarget();
        if (!t) return;
        // The end is set directly, so float rounding in the interpolation cannot leave the node
        // slightly off its goal.
        if (p == 1.0f) {
            t->setPosition(mode_ == Mode::To ? value_ : from_ + by_);
            return;
        }
        Vec2 at = lerp(from_, from_ + by_, p);
        if (height_ != 0) {
            // f is the progress inside the current jump, and 4f(1 - f) is a parabola that is 0 at
            // both ends and 1 at the middle. With two jumps of height 100, p = 0.25 gives f = 0.5
            // and adds 100, while p = 0.5 gives f = 0 and touches the straight path again. The
            // floor keeps f from going negative when an ease passes a p below 0.
            const float f = p * jumps_ - std::floor(p * jumps_);
            at.y += height_ * 4 * f * (1 - f);
        }
        t->setPosition(at);
    }
    ActionPtr clone() const override { return std::make_shared<Move>(getDuration(), mode_, value_, height_, jumps_); }
    ActionPtr reverse() const override {
        // The start of a move-to is known only once it runs, so there is no way back to compute
        // here. A move-by negates its offset but keeps its height, so a reversed jump still arcs
        // the same way.
        if (mode_ == Mode::To) return clone();
        return std::make_shared<Move>(getDuration(), mode_, value_ * -1, height_, jumps_);
    }

protected:
    // Read at each start, not at construction, so a move-by repeated three times by 10 travels 30,
    // and a part of a sequence begins where the previous one left the node.
    void onStart() override {
        IntervalAction::onStart();
        from_ = getTarget()->getPosition();
        by_ = mode_ == Mode::To ? value_ - from_ : value_;
    }

private:
    Mode mode_;
    Vec2 value_;
    float height_;
    int jumps_;
    // Valid only after onStart(); clones do not receive them and read their own.
    Vec2 from_, by_;
};

// Scales to fixed values or, when relative, by factors of the scale found at the start.
class Scale : public IntervalAction {
public:
    Scale(double d, bool relative, float sx, float sy) : IntervalAction(d), relative_(relative), sx_(sx), sy_(sy) {}
    void update(float p) override {
        if (!getTarget()) return;
        if (p == 1.0f) {
            getTarget()->setScale(endX_, endY_);
            return;
        }
        getTarget()->setScale(lerp(startX_, endX_, p), lerp(startY_, endY_, p));
    }
    ActionPtr clone() const override { return std::make_shared<Scale>(getDuration(), relative_, sx_, sy_); }
    ActionPtr reverse() const override {
        if (!relative_) return clone();
        // The inverse factor undoes the change: scaling by 2 is reversed by 0.5. A factor of 0 has
        // no inverse, so 0 is kept to avoid dividing by it.
        return std::make_shared<Scale>(getDuration(), true, sx_ != 0 ? 1 / sx_ : 0, sy_ != 0 ? 1 / sy_ : 0);
    }

protected:
    void onStart() override {
        IntervalAction::onStart();
        startX_ = getTarget()->getScaleX();
        startY_ = getTarget()->getScaleY();
        // A node at 1.5 with a relative factor of 2 ends at 3; an absolute 2 ends at 2 whatever
        // the start.
        endX_ = relative_ ? startX_ * sx_ : sx_;
        endY_ = relative_ ? startY_ * sy_ : sy_;
    }

private:
    bool relative_;
    float sx_, sy_;
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class Rotate : public IntervalAction {
public:
    Rotate(double d, bool relative, float degrees) : IntervalAction(d), relative_(relative), degrees_(degrees) {}
    void update(float p) override {
        if (!getTarget()) return;
        getTarget()->setRotation(p == 1.0f ? end_ : start_ + diff_ * p);
    }
    ActionPtr clone() const override { return std::make_shared<Rotate>(getDuration(), relative_, degrees_); }
    ActionPtr reverse() const override {
        if (!relative_) return clone();
        return std::make_shared<Rotate>(getDuration(), true, -degrees_);
    }

protected:
    void onStart() override {
        IntervalAction::onStart();
        start_ = getTarget()->getRotation();
        // A relative turn is not shortened, so 720 degrees really makes two full turns.
        if (relative_) {
            diff_ = degrees_;
            end_ = start_ + degrees_;
            return;
        }
        // The short way round: the difference brought into (−180, 180].
        diff_ = std::fmod(degrees_ - start_, 360.0f);
        // From 350 to 10 the raw difference is -340, which becomes 20, so the node turns 20
        // degrees forward. A difference of exactly -180 becomes 180, so half turns go in the
        // positive direction.
        if (diff_ > 180) diff_ -= 360;
        if (diff_ <= -180) diff_ += 360;
        // The sweep may finish a whole turn away from the goal: in the same example it approaches
        // 370, and the last update stores the requested 10.
        end_ = degrees_;
    }

private:
    bool relative_;
    float degrees_;
    float start_ = 0, diff_ = 0, end_ = 0;
};

class FadeTo : public IntervalAction {
public:
    // `reverseTo` is what the reversed copy fades to (fade-in ↔ fade-out).
    FadeTo(double d, std::uint8_t to, std::uint8_t reverseTo) : IntervalAction(d), to_(to), reverseTo_(reverseTo) {}
    void update(float p) override {
        if (!getTarget()) return;
        getTarget()->setOpacity(p == 1.0f ? to_ : lerpByte(from_, to_, p));
    }
    ActionPtr clone() const override { return std::make_shared<FadeTo>(getDuration(), to_, reverseTo_); }
    // Swapping both values means that reversing twice gives the first fade again.
    ActionPtr reverse() const override { return std::make_shared<FadeTo>(getDuration(), reverseTo_, to_); }

protected:
    void onStart() override {
        IntervalAction::onStart();
        // The fade begins at the node's current opacity, so a fade-in does not set it to 0 first;
        // on a node already at 255 it changes nothing.
        from_ = getTarget()->getOpacity();
    }

private:
    std::uint8_t to_, reverseTo_;
    std::uint8_t from_ = 255;
};

// Blends each colour channel separately from the colour found at the start. It has no reverse of
// its own, so the inherited one returns a clone with the same goal.
class TintTo : public IntervalAction {
public:
    TintTo(double d, Color3B to) : IntervalAction(d), to_(to) {}
    void update(float p) override {
        if (!getTarget()) return;
        if (p == 1.0f) {
            getTarget()->setColor(to_);
            return;
        }
        getTarget()->setColor({lerpByte(from_.r, to_.r, p), lerpByte(from_.g, to_.g, p), lerpByte(from_.b, to_.b, p)});
    }
    ActionPtr clone() const override { return std::make_shared<TintTo>(getDuration(), to_); }

protected:
    void onStart() override {
        IntervalAction::onStart();
        from_ = getTarget()->getColor();
    }

private:
    Color3B to_;
    Color3B from_;
};

// Relies on the empty base update(): only the clock runs, and the leftover time still passes to
// the next part of a sequence.
class Delay : public IntervalAction {
public:
    explicit Delay(double d) : IntervalAction(d) {}
    ActionPtr clone() const override { return std::make_shared<Delay>(getDuration()); }
};

// --- instant actions --------------------------------------------------------------------------

class Call : public InstantAction {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    // Copies the function object, so state captured by value is separate in each clone, while
    // captured pointers and references still lead to the same objects.
    ActionPtr clone() const override { return std::make_shared<Call>(fn_); }

protected:
    void execute() override {
        // Calling an empty std::function throws, so an empty one is skipped and the action simply
        // finishes.
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

class CallWithNode : public InstantAction {
public:
    CallWithNode(std::function<void(Node*, void*)> fn, void* data) : fn_(std::move(fn)), data_(data) {}
    ActionPtr clone() const override { return std::make_shared<CallWithNode>(fn_, data_); }

protected:
    void execute() override {
        if (fn_) fn_(getTarget(), data_);
    }

private:
    std::function<void(Node*, void*)> fn_;
    // Not owned and shared by all clones; whatever it points to must stay valid until the last of
    // them has run.
    void* data_;
};

class SetVisible : public InstantAction {
public:
    explicit SetVisible(bool visible) : visible_(visible) {}
    ActionPtr clone() const override { return std::make_shared<SetVisible>(visible_); }
    // Gives the opposite setting, not the visibility the node had before.
    ActionPtr reverse() const override { return std::make_shared<SetVisible>(!visible_); }

protected:
    void execute() override { getTarget()->setVisible(visible_); }

private:
    bool visible_;
};

class Place : public InstantAction {
public:
    explicit Place(Vec2 at) : at_(at) {}
    ActionPtr clone() const override { return std::make_shared<Place>(at_); }

protected:
    void execute() override { getTarget()->setPosition(at_); }

private:
    Vec2 at_;
};

class RemoveSelf : public InstantAction {
public:
    ActionPtr clone() const override { return std::make_shared<RemoveSelf>(); }

protected:
    // This may drop the last outside reference to the node. The action manager holds its own
    // reference while it steps a node's actions, so the target outlives this call.
    void execute() override { getTarget()->removeFromParent(); }
};

}   // namespace

// A height of 0 makes update() skip the arc, leaving a straight move.
IntervalPtr moveTo(double d, Vec2 to) { return std::make_shared<Move>(d, Move::Mode::To, to, 0.0f, 1); }
IntervalPtr moveBy(double d, Vec2 by) { return std::make_shared<Move>(d, Move::Mode::By, by, 0.0f, 1); }
IntervalPtr jumpBy(double d, Vec2 by, float height, int jumps) {
    return std::make_shared<Move>(d, Move::Mode::By, by, height, jumps);
}
IntervalPtr jumpTo(double d, Vec2 to, float height, int jumps) {
    return std::make_shared<Move>(d, Move::Mode::To, to, height, jumps);
}
IntervalPtr scaleTo(double d, float s) { return std::make_shared<Scale>(d, false, s, s); }
IntervalPtr scaleTo(double d, float sx, float sy) { return std::make_shared<Scale>(d, false, sx, sy); }
IntervalPtr scaleBy(double d, float s) { return std::make_shared<Scale>(d, true, s, s); }
IntervalPtr rotateTo(double d, float degrees) { return std::make_shared<Rotate>(d, false, degrees); }
IntervalPtr rotateBy(double d, float degrees) { return std::make_shared<Rotate>(d, true, degrees); }
IntervalPtr fadeIn(double d) { return std::make_shared<FadeTo>(d, 255, 0); }
IntervalPtr fadeOut(double d) { return std::make_shared<FadeTo>(d, 0, 255); }
// Both values are the same, so the reversed copy fades to this opacity too, not back to the
// earlier one.
IntervalPtr fadeTo(double d, std::uint8_t opacity) { return std::make_shared<FadeTo>(d, opacity, opacity); }
IntervalPtr tintTo(double d, Color3B color) { return std::make_shared<TintTo>(d, color); }
IntervalPtr delay(double d) { return std::make_shared<Delay>(d); }

ActionPtr call(std::function<void()> fn) { return std::make_shared<Call>(std::move(fn)); }
ActionPtr callN(std::function<void(Node*)> fn) {
    // The wrapper itself is never empty and so passes the check in CallWithNode; an empty fn has
    // to be tested inside it.
    return std::make_shared<CallWithNode>(
        [fn = std::move(fn)](Node* n, void*) {
            if (fn) fn(n);
        },
        nullptr);
}
ActionPtr callND(std::function<void(Node*, void*)> fn, void* data) {
    return std::make_shared<CallWithNode>(std::move(fn), data);
}
ActionPtr show() { return std::make_shared<SetVisible>(true); }
ActionPtr hide() { return std::make_shared<SetVisible>(false); }
ActionPtr place(Vec2 at) { return std::make_shared<Place>(at); }
ActionPtr removeSelf() { return std::make_shared<RemoveSelf>(); }

// --- the back curves (overshoot s = 1.70158) --------------------------------------------------

namespace {
constexpr float kBack = 1.70158f;
}

// Dips below 0 before rising: t = 0.5 gives about -0.088. Returning exactly 1 at the end matters,
// because the actions compare p with 1 to land on their end values.
float backIn(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t * t * ((kBack + 1) * t - kBack);
}

// The mirror image of backIn: it passes the goal and settles back, with t = 0.5 giving about
// 1.088.
float backOut(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float u = t - 1;
    return u * u * ((kBack + 1) * u + kBack) + 1;
}

float backInOut(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Each half is scaled by 0.5 below, which would also halve the overshoot; the larger s makes
    // up for it.
    constexpr float s = kBack * 1.525f;
    const float u = t * 2;
    // The first half is backIn's shape squeezed into t below 0.5, and the second is backOut's. At
    // t = 0.25 the result is about -0.1, at t = 0.75 about 1.1, and the halves meet at 0.5.
    if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
    const float v = u - 2;
    return 0.5f * (v * v * ((s + 1) * v + s) + 2);
}

}   // namespace eng::act
