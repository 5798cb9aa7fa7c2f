#pragma once
// The game-wide globals through which the scenes share state. They are plain variables touched only on
// the engine's main thread; start-up and the splash scene give them their run values, the menus and
// the game scene change them as they play.

#include "app/Modes.h"
#include "engine/base/Geometry.h"

// The mode the player chose in the main menu (MODE_CLASSIC .. MODE_ENDLESS).
extern int selectedMode;
// Sound effects and music switches, read from the settings store by the splash scene.
extern bool isSoundOn;
extern bool isMusicOn;
// A screen of exactly 3:4 portrait proportion: the menu and game layers shrink to 8/9 there.
extern bool isIpad;
// What the menu and the game scene scale their whole layer by when isIpad is set.
constexpr float kTabletLayerScale = 0.8888889f;
// True from the splash until the menu first shows its buttons (it then asks the game services to sign in).
extern bool onStart;
// Ad pacing: completed levels since the last interstitial, and ad-network interstitials displayed.
extern int adCounter;
extern int admobInterstitialCounter;
// The game background picture (0 .. kGameBackgroundCount - 1) and how many game scenes have used it.
constexpr int kGameBackgroundCount = 3;
extern int gameBGIdx;
extern int gameBGCounter;
// Width 0; height E = the visible design height beyond 960 (negative on screens wider than 2:3).
// Scenes place a node meant for height y at y + E/2.
extern engine::Size extraSize;
