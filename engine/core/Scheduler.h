#pragma once
// Per-frame updates of nodes and timers. Anything scheduled during frame N first runs in frame N+1;
// a one-shot timer of t seconds fires in the first frame by which t seconds have passed since it was
// scheduled (same tolerance as actions). Updates and timers run in the order they were scheduled.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Node;

class Scheduler final {
public:
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    // interval 0 with repeat: every frame. A timer with the same target and key replaces the old one.
    void schedule(Node* target, std::function<void(float)> callback, double interval, bool repeat,
                  const std::string& key, bool paused);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    [[nodiscard]] bool isScheduled(const Node* target, const std::string& key) const;
    [[nodiscard]] bool isUpdateScheduled(const Node* target) const;

    // Going to the background: nothing runs until resumeAll.
    void pauseAll() { pausedAll_ = true; }
    void resumeAll() { pausedAll_ = false; }
    [[nodiscard]] bool isPausedAll() const { return pausedAll_; }
    void removeAll();

    // How long nothing will be due: 0 while a per-frame update (or an every-frame timer) runs, the
    // time left on the nearest timer otherwise, infinity when nothing is scheduled or all is paused.
    [[nodiscard]] double secondsUntilDue() const;

    void beginFrame() { ++frame_; }
    // Runs due timers, then the per-frame updates.
    void update(double dt);

private:
    void fireTimer(std::size_t index, double dt);
    // Like the action manager: marked while running, erased after.
    void compact();

    struct Timer {
        RefPtr<Node> target;
        std::function<void(float)> callback;
        std::string key;
        double interval;
        double elapsed;
        bool repeat;
        bool paused;
        bool removed;
        std::uint64_t startFrame;
    };
    struct Update {
        Node* target;  // not retained: a node unschedules itself in cleanup and in its destructor
        bool paused;
        bool removed;
        std::uint64_t startFrame;
    };
    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    std::uint64_t frame_ = 0;
    bool pausedAll_ = false;
    bool updating_ = false;
};

}  // namespace engine
