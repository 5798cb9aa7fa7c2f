#pragma once
// How an event from the host reaches the game. The host calls an exported native method on a thread
// of its choosing, with the address of the native handler it was given; the export checks that the
// address is that handler's (0, or anything else, is dropped: the game never jumps to an address it
// did not hand out), copies the event's arguments, and posts the handler call to the main queue, where
// the handler asks for the delegate of that moment.

#include <jni.h>

#include <functional>

#include "platform/HandlerAddress.h"

namespace hostEvent {

[[nodiscard]] bool isHandler(jlong callback, long expected, const char* event);

template <class Function>
[[nodiscard]] bool isHandler(jlong callback, Function* expected, const char* event) {
    return isHandler(callback, handlerAddress(expected), event);
}

void deliver(std::function<void()> handlerCall);

}  // namespace hostEvent
