#pragma once
// The files the splash scene loads before the menu appears: the sprite sheets every scene takes its
// frames from, the standalone pictures, the sound effects and the two pieces of music.

#include <array>

inline constexpr const char* PACK_SPLIT_FILE = "glintmere_objects.plist";
inline constexpr const char* PACK_SPLIT_FILE2 = "glintmere_animations.plist";
inline constexpr const char* PACK_SPLIT_PROMOTION = "promotion.plist";

inline constexpr std::array<const char*, 19> pImageResources = {
    "splash.png",        "game_bg_1.png",   "game_bg_2.png",        "game_bg_3.png",   "semi_trans_bg.png",
    "menu_popup_bg.png", "game_board.png",  "confirm_popup_bg.png", "pause_popup.png", "game_over_popup.png",
    "menu_title.png",    "menu_title2.png", "help_popup_bg.png",    "help_page_1.png", "help_page_2.png",
    "help_page_3.png",   "help_page_4.png", "help_page_5.png",      "help_page_6.png",
};

// Base names: the file of an effect is the name, a dot and "ogg".
inline constexpr std::array<const char*, 16> pSoundResources = {
    "bomb",         "bomb2",         "click",
    "combo",        "match_3",       "no_more_match",
    "thunder1",     "thunder2",      "special_jewel_appear",
    "colors",       "shuffle_board", "active_item1",
    "active_item2", "fail",          "win",
    "time_warning",
};

inline constexpr const char* MENU_MUSIC_FILE = "menu_bg.ogg";
inline constexpr const char* GAME_MUSIC_FILE = "game_bg.ogg";
