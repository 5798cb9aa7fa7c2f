/*
 * Checks that an event carries its handler's address and queues handler calls for the main thread.
 */
#include "platform/HostEvent.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"

namespace hostEvent {

bool isHandler(jlong callback, long expected, const char* event) {
    // Zero is dropped without a log line; other mismatches are logged.
    if (callback == 0) return false;
    if (callback != static_cast<jlong>(expected)) {
        engine::log("HOST: %s with an unknown handler address, dropped", event);
        return false;
    }
    return true;
}

void deliver(std::function<void()> handlerCall) { engine::MainQueue::post(std::move(handlerCall)); }

}  // namespace hostEvent
