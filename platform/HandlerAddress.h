#pragma once
// A native handler's address as the Java long the host keeps and hands back with each event.

#include <cstdint>

template <class Function>
[[nodiscard]] long handlerAddress(Function* function) {
    return static_cast<long>(reinterpret_cast<std::intptr_t>(function));
}
