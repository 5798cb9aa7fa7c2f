#pragma once
// The concrete actions the game uses. Each `create` returns an autoreleased action.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class MoveTo final : public ActionInterval {
public:
    static MoveTo* create(double duration, Vec2 position);
    void startWithTarget(Node* target) override;

private:
    void update(float progress) override;
    Vec2 start_, end_;
};

// Relative: moves made meanwhile by others (another MoveBy, a setPosition) add to it.
class MoveBy final : public ActionInterval {
public:
    static MoveBy* create(double duration, Vec2 delta);
    void startWithTarget(Node* target) override;

private:
    void update(float progress) override;
    Vec2 start_, delta_, previous_;
};

class ScaleTo final : public ActionInterval {
public:
    static ScaleTo* create(double duration, float scale);
    static ScaleTo* create(double duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

private:
    void update(float progress) override;
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// From the node's opacity at the start to 0.
class FadeOut final : public ActionInterval {
public:
    static FadeOut* create(double duration);
    void startWithTarget(Node* target) override;

private:
    void update(float progress) override;
    float start_ = 255;
};

// `blinks` times hidden and shown over `duration`: each of the equal slices is hidden in its first half
// (the first one from the moment the blink starts) and shown in its second half. The visibility the node
// had at the start comes back at the end, or when the blink is stopped. Under reduced flashing
// (engine/actions/ReducedFlashing.h, read when the blink starts) the node stays as it is, at half its
// opacity, for the same time; its opacity comes back the same way.
class Blink final : public ActionInterval {
public:
    static Blink* create(double duration, int blinks);
    void startWithTarget(Node* target) override;
    void stop() override;

private:
    void update(float progress) override;
    void restore();
    int blinks_ = 1;
    bool steady_ = false;
    bool originalVisible_ = true;
    std::uint8_t originalOpacity_ = 255;
};

class DelayTime final : public ActionInterval {
public:
    static DelayTime* create(double duration);

private:
    void update(float) override {}
};

// Runs its actions one after another, handing each one's left-over time to the next.
class Sequence final : public FiniteTimeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    [[nodiscard]] bool isDone() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::size_t current_ = 0;
};

// Runs its actions together; done when the longest is.
class Spawn final : public FiniteTimeAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    [[nodiscard]] bool isDone() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
};

// Restarts its action whenever it ends, carrying the left-over time; never done.
class RepeatForever final : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    [[nodiscard]] bool isDone() const override { return false; }

private:
    RefPtr<FiniteTimeAction> inner_;
};

// Instant call-backs. `keepAlive` (optional) is retained as long as the action lives, so the object
// the call-back reaches cannot be released before it runs.
class CallFunc final : public FiniteTimeAction {
public:
    static CallFunc* create(std::function<void()> callback, Ref* keepAlive = nullptr);
    template <class T>
    static CallFunc* create(T* target, void (T::*method)()) {
        return create([target, method] { (target->*method)(); }, target);
    }
    double step(double dt) override;
    [[nodiscard]] bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

private:
    std::function<void()> callback_;
    RefPtr<Ref> keepAlive_;
    bool done_ = false;
};

// Like CallFunc, passing the node that runs the action.
class CallFuncN final : public FiniteTimeAction {
public:
    static CallFuncN* create(std::function<void(Node*)> callback, Ref* keepAlive = nullptr);
    template <class T>
    static CallFuncN* create(T* target, void (T::*method)(Node*)) {
        return create([target, method](Node* node) { (target->*method)(node); }, target);
    }
    double step(double dt) override;
    [[nodiscard]] bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

private:
    std::function<void(Node*)> callback_;
    RefPtr<Ref> keepAlive_;
    bool done_ = false;
};

}  // namespace engine
