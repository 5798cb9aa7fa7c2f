#pragma once
// What every fuzz target shares: a quiet log, and the autorelease pool drained after each input, so
// that memory found growing is a real leak.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace fuzz {

inline void quietLog() {
    engine::Log::setEcho(false);
    engine::Log::clearRecent();
}

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Drains the pool when it goes out of scope.
struct EndOfInput final {
    EndOfInput() = default;
    EndOfInput(const EndOfInput&) = delete;
    EndOfInput& operator=(const EndOfInput&) = delete;
    ~EndOfInput() { engine::AutoreleasePool::shared().drain(); }
};

}  // namespace fuzz
