#pragma once
// The four game modes, as kept in `selectedMode`.

inline constexpr int MODE_CLASSIC = 0;
inline constexpr int MODE_ARCADE = 1;
inline constexpr int MODE_TIME_ATTACK = 2;
inline constexpr int MODE_ENDLESS = 3;
