#pragma once
// Where HostBridge sends its calls. Three backends exist: none (every call does nothing), the real
// JNI backend (platform/JniHostBackend.h), and the recording stand-in of the tests
// (tests/support/RecordingHost.h), so that scenes run and are tested without a JVM.

#include "platform/HostCall.h"

class HostBackend {
public:
    virtual ~HostBackend() = default;
    // Carries out the call on the calling thread. A void method that ran gives HostVoid. A missing class
    // or method, or a failure in the host, gives std::monostate; HostBridge then returns the member's
    // default.
    virtual HostResult call(const HostCall& call) = 0;
};
