#pragma once
// Puts the game-wide globals (and the built-in player's memory) back to the values the process loads
// with, so that every test starts from a fresh run's state.

#include "app/Globals.h"
#include "app/ScriptableScene.h"

namespace testsupport {

inline void resetGlobals() {
    selectedMode = MODE_CLASSIC;
    isSoundOn = false;
    isMusicOn = false;
    isIpad = false;
    onStart = false;
    adCounter = 0;
    admobInterstitialCounter = 0;
    gameBGIdx = 0;
    gameBGCounter = 0;
    extraSize = engine::Size(0, 0);
    autoplayMemory() = AutoplayMemory{};
}

}  // namespace testsupport
