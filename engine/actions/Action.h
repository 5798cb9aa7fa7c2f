#pragma once
// Timed actions that change a node over frames.
//
// Timing rules: an action started during frame N first advances in frame N+1; its elapsed time is the
// sum of the frame durations since (kept in double precision, with a tolerance of 1e-6 s, so fifteen
// frames of 1/60 s complete a 0.25 s delay). `step` returns the part of dt that the action did not use
// when it finished within that frame, and composites hand that rest to what comes next in the same
// frame: a 0.25 s delay followed by a call-back fires in the frame in which 0.25 s is reached.

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr double kTimeTolerance = 1e-6;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dt seconds; returns the unused rest of dt once done (0 while still running).
    virtual double step(double dt) = 0;
    [[nodiscard]] virtual bool isDone() const = 0;

    [[nodiscard]] Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }

protected:
    Action() = default;
    // Changes on every start and stop. A composite compares it around a step of its parts: a call-back
    // inside may stop (or restart) the composite itself, and then the composite must not go on.
    [[nodiscard]] std::uint64_t generation() const { return generation_; }

private:
    Node* target_ = nullptr;
    int tag_ = -1;
    std::uint64_t generation_ = 0;
};

// An action with a known duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] double getDuration() const { return duration_; }

protected:
    void setDuration(double duration) { duration_ = duration; }

private:
    double duration_ = 0;
};

// An action spread over its duration: subclasses implement update(progress) for progress 0..1.
// update(1) comes exactly once, in the frame that completes the duration, and isDone() is already true
// then.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] double getElapsed() const { return elapsed_; }

protected:
    virtual void update(float progress) = 0;
    bool initWithDuration(double duration);

private:
    double elapsed_ = 0;
    bool done_ = false;
};

}  // namespace engine
