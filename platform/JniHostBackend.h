#pragma once
// The real backend: each call looks up the class by path and the static method by name and
// signature in the recorded JVM, converts the arguments by the signature, calls, and converts the
// result. A missing class or method, or an exception thrown by the host, is one log line and the
// default result; no exception is ever left pending.

#include "platform/HostBackend.h"

class JniHostBackend final : public HostBackend {
public:
    HostResult call(const HostCall& call) override;
};
