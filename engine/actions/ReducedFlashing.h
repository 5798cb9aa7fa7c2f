#pragma once
// Reduced flashing, for players whom flashing pictures trouble: while it is on, Blink holds its node at
// a steady half opacity instead of hiding and showing it, and the game dims the flashes and beams it
// makes (kDimmedOpacity). Timings and call-backs stay exactly as they are, so nothing else changes.
// One flag for the whole engine, set at start-up; an action reads it when it starts.

#include <cstdint>

namespace engine {

inline constexpr std::uint8_t kDimmedOpacity = 128;

void setReducedFlashing(bool reduced);
[[nodiscard]] bool isReducedFlashing();

}  // namespace engine
