#pragma once
// Work handed from worker threads (texture decoding, HTTP transfers, host events) to the main thread.
// The director runs everything posted so far at the start of each frame, in the order it was posted.

#include <functional>

namespace engine {

class MainQueue final {
public:
    // Any thread.
    static void post(std::function<void()> task);
    // Called (from the posting thread) after every post, so a main loop asleep until the next event
    // wakes for the work; null for none. A plain function: it may run while the process shuts down.
    static void setWakeUp(void (*wakeUp)());
    // Main thread: runs the tasks posted before this call; tasks they post wait for the next call.
    static void drain();
    [[nodiscard]] static bool empty();
};

}  // namespace engine
