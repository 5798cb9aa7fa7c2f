#pragma once
// Runs every action of every node. Actions advance in the order they were started, so call-backs
// that come due in the same frame run in a deterministic order. A node is retained while it has
// actions; actions of paused nodes (not in the running scene, or the whole manager paused) wait.

#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Node;

class ActionManager final {
public:
    ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    [[nodiscard]] std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void removeAll();
    // Some action is running (not paused): the next frame will advance it.
    [[nodiscard]] bool hasRunningActions() const;

    // Called by the director at the start of every frame; actions added from then on belong to it.
    void beginFrame() { ++frame_; }
    // Advances the actions started in earlier frames by dt. Actions started during the current frame
    // (by input, timers, updates or call-backs) first advance in the next one.
    void update(double dt);

private:
    // Entries are only marked while the actions advance and erased afterwards, so the indices of the
    // frame's loop stay valid whatever the call-backs do.
    void compact();

    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;
        std::uint64_t startFrame;
        bool paused;
        bool removed;
    };
    std::vector<Entry> entries_;
    std::uint64_t frame_ = 0;
    bool updating_ = false;
};

}  // namespace engine
