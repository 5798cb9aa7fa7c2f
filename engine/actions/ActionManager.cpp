#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        log("ActionManager: an action needs both an action and a target");
        return;
    }
    entries_.push_back(Entry{RefPtr<Action>(action), RefPtr<Node>(target), frame_, paused, false});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].action.get() != action) continue;
        entries_[i].removed = true;
        action->stop();
        break;
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // By index: stopping an action can run code (a node's setVisible) that starts others.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].target.get() != target) continue;
        entries_[i].removed = true;
        entries_[i].action->stop();
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.removed || entry.target.get() != target || entry.action->getTag() != tag) continue;
        entry.removed = true;
        entry.action->stop();
        break;
    }
    compact();
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    std::size_t count = 0;
    for (const Entry& entry : entries_) {
        if (!entry.removed && entry.target.get() == target) ++count;
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target.get() == target) entry.paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target.get() == target) entry.paused = false;
    }
}

void ActionManager::removeAll() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed) continue;
        entries_[i].removed = true;
        entries_[i].action->stop();
    }
    compact();
}

void ActionManager::update(double dt) {
    updating_ = true;
    // Entries appended from here on were started in this frame and wait for the next one anyway.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].paused || entries_[i].startFrame >= frame_) continue;
        // The entry keeps the action and its target alive until compact(), whatever the step does.
        Action* action = entries_[i].action.get();
        action->step(dt);
        Entry& entry = entries_[i];
        if (!entry.removed && action->isDone()) {
            entry.removed = true;
            action->stop();
        }
    }
    updating_ = false;
    compact();
}

bool ActionManager::hasRunningActions() const {
    for (const Entry& entry : entries_) {
        if (!entry.removed && !entry.paused) return true;
    }
    return false;
}

void ActionManager::compact() {
    if (updating_) return;
    std::size_t kept = 0;
    std::vector<Entry> finished;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed) {
            finished.push_back(std::move(entries_[i]));
        } else {
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            ++kept;
        }
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    // Released only now that the list is consistent: the last reference to a node or a call-back's
    // object may go here, and their destructors may reach this manager again.
    finished.clear();
}

}  // namespace engine
