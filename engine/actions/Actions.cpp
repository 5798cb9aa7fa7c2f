/*
 * Implements moving, scaling, fading, blinking, waiting, grouping and call-backs on one cycle of
 * start, step and stop. The intervals that change a node read its state when they start, and
 * update works out new values from that state. Composites drive their parts through the same
 * cycle, stopping a part when it is done and passing on the time it left. A call-back can stop or
 * restart the composite that runs it, so composites compare generation() around a part's step and
 * return at once if it changed.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ReducedFlashing.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Fills the list in order and gives up at the first null; the callers then return false from their
// own set-up.
bool collect(const std::vector<FiniteTimeAction*>& actions, std::vector<RefPtr<FiniteTimeAction>>& into,
             const char* what) {
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) {
            log("%s: a null action in the list", what);
            return false;
        }
        into.emplace_back(action);
    }
    return true;
}

}  // namespace

// ---- Intervals ----

MoveTo* MoveTo::create(double duration, Vec2 position) {
    return createAutoreleased<MoveTo>([&](MoveTo& action) {
        action.end_ = position;
        return action.initWithDuration(duration);
    });
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start rather than in create, so a MoveTo later in a sequence sets out from where
    // the earlier parts left the node.
    start_ = target->getPosition();
}

void MoveTo::update(float progress) { getTarget()->setPosition(start_ + (end_ - start_) * progress); }

MoveBy* MoveBy::create(double duration, Vec2 delta) {
    return createAutoreleased<MoveBy>([&](MoveBy& action) {
        action.delta_ = delta;
        return action.initWithDuration(duration);
    });
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    previous_ = start_;
}

void MoveBy::update(float progress) {
    Node* target = getTarget();
    // Whatever moved the node since the last update is added to the start. With start 0 and delta
    // 10, progress 0.5 writes 5; if something else then moves the node to 8, the start becomes 3
    // and progress 1 ends at 13.
    start_ = start_ + (target->getPosition() - previous_);
    previous_ = start_ + delta_ * progress;
    target->setPosition(previous_);
}

ScaleTo* ScaleTo::create(double duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(double duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>([&](ScaleTo& action) {
        action.endX_ = scaleX;
        action.endY_ = scaleY;
        return action.initWithDuration(duration);
    });
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
    Node* target = getTarget();
    target->setScaleX(startX_ + (endX_ - startX_) * progress);
    target->setScaleY(startY_ + (endY_ - startY_) * progress);
}

FadeOut* FadeOut::create(double duration) {
    return createAutoreleased<FadeOut>([&](FadeOut& action) { return action.initWithDuration(duration); });
}

void FadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeOut::update(float progress) {
    // Rounded, not cut off: 255 at progress 0.5 gives 127.5, stored as 128.
    getTarget()->setOpacity(static_cast<std::uint8_t>(std::lround(start_ * (1.0f - progress))));
}

Blink* Blink::create(double duration, int blinks) {
    // With zero blinks the slice count in update would stay 0 and hide the node until the end.
    if (blinks < 1) {
        log("Blink: %d blinks is not a blink", blinks);
        return nullptr;
    }
    return createAutoreleased<Blink>([&](Blink& action) {
        action.blinks_ = blinks;
        return action.initWithDuration(duration);
    });
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
    originalOpacity_ = target->getOpacity();
    // Read once per start, so restore() undoes the same property that this start changed, even if
    // the setting changes meanwhile.
    steady_ = isReducedFlashing();
    if (steady_) {
        target->setOpacity(static_cast<std::uint8_t>(originalOpacity_ / 2));
        return;
    }
    // Every slice starts hidden, the first one as soon as the blink starts.
    target->setVisible(false);
}

// Reached from the final update and again from stop(), which writes the same saved values once
// more. Without a target, before a start or after a stop, there is nothing to restore.
void Blink::restore() {
    Node* target = getTarget();
    if (target == nullptr) return;
    if (steady_) {
        target->setOpacity(originalOpacity_);
    } else {
        target->setVisible(originalVisible_);
    }
}

void Blink::update(float) {
    Node* target = getTarget();
    // isDone() is already true in the last update. Without this branch the slice count would be a
    // whole number there and leave the node hidden.
    if (isDone()) {
        restore();
        return;
    }
    if (steady_) return;
    // Worked out from the elapsed seconds rather than the float progress, with the action tolerance,
    // so that a slice boundary reached by a sum of frame times is not missed by a rounding error.
    const double slices = (getElapsed() + kTimeTolerance) * blinks_ / getDuration();
    // The fraction is the position within the current slice. With 2 blinks over 1 s, 0.3 s gives
    // about 0.6 and shows the node, while 0.5 s gives about 1.0, the start of the second slice,
    // and hides it.
    target->setVisible(slices - std::floor(slices) >= 0.5);
}

void Blink::stop() {
    // Must come before the base stop, which clears the target that restore() needs.
    restore();
    ActionInterval::stop();
}

DelayTime* DelayTime::create(double duration) {
    return createAutoreleased<DelayTime>(
        [&](DelayTime& action) { return action.initWithDuration(duration); });
}

// ---- Composites ----

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>([&actions](Sequence& sequence) {
        if (!collect(actions, sequence.actions_, "Sequence")) return false;
        double duration = 0;
        // Parts run one after another, so their durations add up; a nested composite already
        // carries its own total.
        for (const auto& action : sequence.actions_) duration += action->getDuration();
        sequence.setDuration(duration);
        return true;
    });
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    // Only the first part starts here. An empty sequence is done at once, and its step returns all
    // of dt.
    if (!actions_.empty()) actions_.front()->startWithTarget(target);
}

void Sequence::stop() {
    // Just the current part is running. The target check keeps a second stop from reaching the
    // part again.
    if (current_ < actions_.size() && getTarget() != nullptr) actions_[current_]->stop();
    FiniteTimeAction::stop();
}

// Loops so that one frame can finish several parts. If a 0.25 s delay is first stepped by 0.3 s,
// it returns 0.05, and the next part is started and stepped by 0.05 in the same call.
double Sequence::step(double dt) {
    double rest = dt;
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        const std::uint64_t started = generation();
        rest = action->step(rest);
        // After a restart current_ belongs to the new run, and after a stop there is no target, so
        // neither may be touched here.
        if (generation() != started) return 0;
        if (!action->isDone()) return 0;
        action->stop();
        ++current_;
        // Started only now, so that the part reads the node as the previous one left it.
        if (current_ < actions_.size()) actions_[current_]->startWithTarget(getTarget());
    }
    return rest;
}

bool Sequence::isDone() const { return current_ >= actions_.size(); }

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>([&actions](Spawn& spawn) {
        if (!collect(actions, spawn.actions_, "Spawn")) return false;
        double duration = 0;
        for (const auto& action : spawn.actions_) duration = std::max(duration, action->getDuration());
        spawn.setDuration(duration);
        return true;
    });
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    for (const auto& action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
    // Checked before the base stop clears the target, so stopping a spawn that is not running
    // leaves its parts alone.
    if (getTarget() != nullptr) {
        for (const auto& action : actions_) {
            if (!action->isDone()) action->stop();
        }
    }
    FiniteTimeAction::stop();
}

double Spawn::step(double dt) {
    // The spawn ends with its longest part, so what is left of dt is what that part did not use.
    double rest = dt;
    for (const auto& action : actions_) {
        if (action->isDone()) continue;
        const std::uint64_t started = generation();
        // Each running part gets the full dt, not what another part left over.
        const double partRest = action->step(dt);
        if (generation() != started) return 0;
        if (action->isDone()) {
            action->stop();
            // Parts of 0.1 s and 0.25 s, first stepped by 0.3 s, leave 0.2 and 0.05; the smaller
            // value belongs to the longer part.
            rest = std::min(rest, partRest);
        }
    }
    return isDone() ? rest : 0;
}

bool Spawn::isDone() const {
    // True for an empty list, so an empty spawn is done as soon as it starts.
    return std::all_of(actions_.begin(), actions_.end(), [](const auto& action) { return action->isDone(); });
}

// The result is an Action but no FiniteTimeAction, so the type system keeps it out of Sequence and
// Spawn, which need parts that end.
RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (action == nullptr) {
        log("RepeatForever: a null action");
        return nullptr;
    }
    return createAutoreleased<RepeatForever>([action](RepeatForever& repeat) {
        repeat.inner_ = action;
        return true;
    });
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (getTarget() != nullptr) inner_->stop();
    Action::stop();
}

// A 0.1 s body stepped by 0.25 s completes twice, leaving 0.15 and then 0.05; the third round uses
// up the 0.05 and stays unfinished.
double RepeatForever::step(double dt) {
    double rest = dt;
    for (;;) {
        const std::uint64_t started = generation();
        rest = inner_->step(rest);
        // Going on after a stop would restart the body with a null target.
        if (generation() != started) return 0;
        if (!inner_->isDone()) return 0;
        inner_->stop();
        // The restart reads the node afresh, so a MoveBy body travels further each round, while a
        // MoveTo body is already at its end in the second.
        inner_->startWithTarget(getTarget());
        // A body that takes no time would never use up the frame: it runs once per frame instead.
        if (inner_->getDuration() <= kTimeTolerance) return 0;
    }
}

// ---- Call-backs ----

CallFunc* CallFunc::create(std::function<void()> callback, Ref* keepAlive) {
    return createAutoreleased<CallFunc>([&](CallFunc& action) {
        action.callback_ = std::move(callback);
        action.keepAlive_ = keepAlive;
        return true;
    });
}

void CallFunc::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Cleared on each start, so a call-back inside a RepeatForever runs again every round.
    done_ = false;
}

double CallFunc::step(double dt) {
    if (!done_) {
        // Marked first: the call-back may stop or restart this very action.
        done_ = true;
        // Calling an empty std::function would throw, so an empty one counts as done without a
        // call.
        if (callback_) callback_();
    }
    // A call-back uses no time, so a sequence passes the whole of dt on to its next part within
    // the same frame.
    return dt;
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback, Ref* keepAlive) {
    return createAutoreleased<CallFuncN>([&](CallFuncN& action) {
        action.callback_ = std::move(callback);
        action.keepAlive_ = keepAlive;
        return true;
    });
}

void CallFuncN::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

double CallFuncN::step(double dt) {
    if (!done_) {
        // Set before the call for the same reason as in CallFunc::step; a step after that only
        // passes dt on.
        done_ = true;
        Node* node = getTarget();
        if (callback_) callback_(node);
    }
    return dt;
}

}  // namespace engine
