/*
 * Keeps one list of keyed timers and one of per-frame updates, both in the order they were
 * scheduled. Entries are only marked removed when they are cancelled, and compact() erases them
 * once no update pass is running, so indices stay valid while call-backs change the lists. Each
 * entry is stamped with the frame number at scheduling, and update() skips it until beginFrame()
 * has moved past that number. A frame therefore needs beginFrame() first, then update(), which
 * runs the timers before the updates.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (target == nullptr) return;
    for (const Update& update : updates_) {
        // An entry already marked removed does not count, so a node can unschedule and schedule
        // again within one pass. A live entry stays as it is, and the new paused value is ignored.
        if (!update.removed && update.target == target) return;
    }
    updates_.push_back(Update{target, paused, false, frame_});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Update& update : updates_) {
        if (update.target == target) update.removed = true;
    }
    compact();
}

void Scheduler::schedule(Node* target, std::function<void(float)> callback, double interval, bool repeat,
                         const std::string& key, bool paused) {
    if (target == nullptr || !callback) {
        log("Scheduler: a timer needs a target and a call-back (key \"%s\")", key.c_str());
        return;
    }
    // Written as a negated comparison so that NaN is caught along with negative values.
    if (!(interval >= 0)) {
        log("Scheduler: invalid interval %f for \"%s\", using 0", interval, key.c_str());
        interval = 0;
    }
    for (Timer& timer : timers_) {
        if (!timer.removed && timer.target.get() == target && timer.key == key) timer.removed = true;
    }
    timers_.push_back(
        Timer{RefPtr<Node>(target), std::move(callback), key, interval, 0, repeat, paused, false, frame_});
    // Runs after the new timer is stored: the replaced one may hold the last reference to the
    // target, and the new one must hold its own first.
    compact();
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Timer& timer : timers_) {
        if (timer.target.get() == target && timer.key == key) timer.removed = true;
    }
    compact();
}

void Scheduler::unscheduleAll(Node* target) {
    for (Timer& timer : timers_) {
        if (timer.target.get() == target) timer.removed = true;
    }
    for (Update& update : updates_) {
        if (update.target == target) update.removed = true;
    }
    compact();
}

void Scheduler::pauseTarget(Node* target) {
    for (Timer& timer : timers_) {
        if (timer.target.get() == target) timer.paused = true;
    }
    for (Update& update : updates_) {
        if (update.target == target) update.paused = true;
    }
}

void Scheduler::resumeTarget(Node* target) {
    for (Timer& timer : timers_) {
        if (timer.target.get() == target) timer.paused = false;
    }
    for (Update& update : updates_) {
        if (update.target == target) update.paused = false;
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (const Timer& timer : timers_) {
        if (!timer.removed && timer.target.get() == target && timer.key == key) return true;
    }
    return false;
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    for (const Update& update : updates_) {
        if (!update.removed && update.target == target) return true;
    }
    return false;
}

double Scheduler::secondsUntilDue() const {
    double due = std::numeric_limits<double>::infinity();
    if (pausedAll_) return due;
    for (const Update& update : updates_) {
        if (!update.removed && !update.paused) return 0;
    }
    for (const Timer& timer : timers_) {
        if (timer.removed || timer.paused) continue;
        if (timer.repeat && timer.interval <= Action::kTimeTolerance) return 0;
        // With interval 2 and 1.5 elapsed this gives 0.5; an overdue timer gives 0, not a negative
        // wait.
        due = std::min(due, std::max(0.0, timer.interval - timer.elapsed));
    }
    return due;
}

void Scheduler::removeAll() {
    for (Timer& timer : timers_) timer.removed = true;
    for (Update& update : updates_) update.removed = true;
    compact();
}

void Scheduler::update(double dt) {
    if (pausedAll_) return;
    updating_ = true;
    // Timers and updates added from here on were scheduled in this frame and wait for the next one.
    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        const Timer& timer = timers_[i];
        if (timer.removed || timer.paused || timer.startFrame >= frame_) continue;
        fireTimer(i, dt);
    }
    // Counted after the timers ran, so updates they added are in range, but the startFrame test
    // holds those back.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        const Update& update = updates_[i];
        if (update.removed || update.paused || update.startFrame >= frame_) continue;
        // Kept alive for the call: an update may remove its own node from the tree.
        const RefPtr<Node> target(update.target);
        target->update(static_cast<float>(dt));
    }
    updating_ = false;
    compact();
}

// Fires at most once per call. A repeating timer with interval 1 and 2.5 elapsed keeps 1.5 and is
// due again next frame.
void Scheduler::fireTimer(std::size_t index, double dt) {
    Timer& timer = timers_[index];
    timer.elapsed += dt;
    const bool everyFrame = timer.repeat && timer.interval <= Action::kTimeTolerance;
    if (!everyFrame && timer.elapsed + Action::kTimeTolerance < timer.interval) return;
    const double elapsed = everyFrame ? dt : timer.elapsed;
    if (timer.repeat) {
        // Firing slightly early, within the tolerance, would leave a negative remainder, hence the
        // clamp to 0.
        timer.elapsed = everyFrame ? 0 : std::max(0.0, timer.elapsed - timer.interval);
    } else {
        // Marked before the call, so isScheduled() is already false inside the call-back and the
        // same key can be scheduled anew.
        timer.removed = true;
    }
    // The call-back is moved out while it runs: it may unschedule or replace its own timer, and new
    // timers may move the list.
    const RefPtr<Node> target = timer.target;
    std::function<void(float)> callback = std::move(timer.callback);
    callback(static_cast<float>(elapsed));
    // Looked up again by index because the call-back may have grown the vector and left the
    // earlier reference dangling.
    Timer& after = timers_[index];
    if (!after.removed) after.callback = std::move(callback);
}

void Scheduler::compact() {
    // Erasing during a pass would shift the indices that update() and fireTimer() rely on;
    // update() calls this again at its end.
    if (updating_) return;
    std::erase_if(updates_, [](const Update& update) { return update.removed; });
    if (std::none_of(timers_.begin(), timers_.end(), [](const Timer& timer) { return timer.removed; }))
        return;
    std::vector<Timer> finished;
    std::vector<Timer> kept;
    kept.reserve(timers_.size());
    for (Timer& timer : timers_) (timer.removed ? finished : kept).push_back(std::move(timer));
    // The live list must be complete before any node is released, since a destructor may re-enter
    // and walk timers_.
    timers_.swap(kept);
    // A timer may hold the last reference to its node; that node's destructor reaches this scheduler.
    kept.clear();
    finished.clear();
}

}  // namespace engine
