#pragma once
// The session's clocks are float seconds summed frame by frame, as the design keeps them; sixty frames
// of 1/60 s sum to a hair under one second in float. A limit counts as reached within a millisecond,
// far less than a frame, so a warning or an item's end falls on the frame the time says.

inline constexpr float kClockTolerance = 1e-3f;

[[nodiscard]] constexpr bool hasReached(float elapsed, float limit) {
    return elapsed >= limit - kClockTolerance;
}
