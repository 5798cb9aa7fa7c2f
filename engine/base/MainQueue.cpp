/*
 * A mutex guards the shared list of tasks and is held just long enough to append, swap or test;
 * tasks and the wake-up call run outside it, so they may post again without deadlock.
 */
#include "engine/base/MainQueue.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& queueMutex() {
    static std::mutex m;
    return m;
}

std::vector<std::function<void()>>& queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

std::atomic<void (*)()> wakeUpCall{nullptr};

}  // namespace

void MainQueue::post(std::function<void()> task) {
    {
        std::lock_guard lock(queueMutex());
        queue().push_back(std::move(task));
    }
    // Loaded once into a local, so the pointer tested is the pointer called even if another thread
    // changes it meanwhile.
    if (void (*wakeUp)() = wakeUpCall.load()) wakeUp();
}

void MainQueue::setWakeUp(void (*wakeUp)()) { wakeUpCall.store(wakeUp); }

void MainQueue::drain() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(queueMutex());
        tasks.swap(queue());
    }
    for (auto& task : tasks) task();
}

bool MainQueue::empty() {
    std::lock_guard lock(queueMutex());
    return queue().empty();
}

}  // namespace engine
