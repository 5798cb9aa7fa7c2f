#pragma once
// Work handed from worker threads (texture decoding, HTTP transfers, host events) to the main thread.
// The director runs everything posted so far at the start of each frame, in the order it was posted.

#include <functional>

namespace engine {

class MainQueue final {
public:
    // Any thread.
    static void post(std::function<void()> task);
    // Main thread: runs the tasks posted before this call; tasks they post wait for the next call.
    static void drain();
    [[nodiscard]] static bool empty();
};

}  // namespace engine
