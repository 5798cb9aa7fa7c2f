/*
 * Keeps the clock of timed actions: starting resets it, and a step adds dt, passes the progress to
 * update and returns the time left over at the end.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    ++generation_;
}

void Action::stop() {
    target_ = nullptr;
    ++generation_;
}

bool ActionInterval::initWithDuration(double duration) {
    // Written as a negation so that NaN is refused along with negative values.
    if (!(duration >= 0)) {
        log("Action: invalid duration %f", duration);
        return false;
    }
    setDuration(duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

double ActionInterval::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    const double duration = getDuration();
    if (elapsed_ + kTimeTolerance >= duration) {
        const double rest = std::max(0.0, elapsed_ - duration);
        elapsed_ = duration;
        done_ = true;
        update(1.0f);
        return rest;
    }
    // A zero duration has already completed above, so this never divides by zero.
    update(static_cast<float>(elapsed_ / duration));
    return 0;
}

bool ActionInterval::isDone() const { return done_; }

}  // namespace engine
