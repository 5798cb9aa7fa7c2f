#include "engine/base/MainQueue.h"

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

}  // namespace

void MainQueue::post(std::function<void()> task) {
    std::lock_guard lock(queueMutex());
    queue().push_back(std::move(task));
}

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
