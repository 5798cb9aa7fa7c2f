// The sound helpers: base name to "<name>.ogg", one sound-engine call each, and names that would not
// fit the 64-byte file name refused rather than cut.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/NativeUtils.h"
#include "tests/app/ShellTest.h"

namespace {

// Checks the static sound helpers through the sound engine's own record of what it was asked to
// play and preload. A helper appends ".ogg" to the base name and passes it on; a name that is null
// or too long stops in the helper and leaves the record untouched. The fixture clears that record
// before each test, so whole lists can be compared.
class NativeUtilsSound : public apptest::ShellTest {
protected:
    static engine::SoundEngine& sound() { return engine::SoundEngine::shared(); }
};

// An id of 0 is what a refused name returns, so a played effect must give another value. Stopping
// the effect neither adds to the record nor takes from it.
TEST_F(NativeUtilsSound, PlayEffectPlaysTheOggFileOnceAndGivesItsId) {
    const unsigned id = NativeUtils::playEffect("click");

    EXPECT_NE(id, 0u);
    EXPECT_EQ(sound().playedEffects(), std::vector<std::string>{"click.ogg"});
    NativeUtils::stopEffect(static_cast<int>(id));
    EXPECT_EQ(sound().playedEffects(), std::vector<std::string>{"click.ogg"});
}

// No stop call is needed between two tracks: the second call alone switches the music and leaves
// it playing, not paused.
TEST_F(NativeUtilsSound, PlayMusicReplacesTheMusicThatPlays) {
    NativeUtils::playMusic("menu_bg");
    EXPECT_EQ(sound().currentMusic(), "menu_bg.ogg");

    NativeUtils::playMusic("game_bg");

    EXPECT_EQ(sound().currentMusic(), "game_bg.ogg");
    EXPECT_TRUE(sound().isBackgroundMusicPlaying());
    EXPECT_FALSE(sound().isMusicPaused());
}

TEST_F(NativeUtilsSound, PreloadsGoToTheSoundEngineByFileName) {
    NativeUtils::preloadBackgroundMusic("menu_bg");
    NativeUtils::preloadEffect("match_3");

    EXPECT_EQ(sound().preloaded(), (std::vector<std::string>{"menu_bg.ogg", "match_3.ogg"}));
}

// The helpers play even with both switches off, so a caller that must respect the player's
// settings has to test them before calling.
TEST_F(NativeUtilsSound, TheHelpersDoNotLookAtTheSettings) {
    isSoundOn = false;
    isMusicOn = false;
    NativeUtils::playEffect("win");
    NativeUtils::playMusic("menu_bg");

    EXPECT_EQ(sound().playedEffects(), std::vector<std::string>{"win.ogg"});
    EXPECT_EQ(sound().currentMusic(), "menu_bg.ogg");
}

// 59 characters plus the four of ".ogg" and the terminating zero fill the 64 bytes exactly. The
// click sound is copied under that name so that the file exists on the search path.
TEST_F(NativeUtilsSound, TheLongestNameThatFitsIsPlayedInFull) {
    const std::string name(59, 'a');
    std::filesystem::copy_file(std::filesystem::path(GLINTMERE_ASSET_DIR) / "click.ogg",
                               directory.path() / (name + ".ogg"));
    engine::FileUtils::shared().addSearchPath(directory.str());
    NativeUtils::playEffect(name.c_str());
    NativeUtils::preloadEffect(name.c_str());

    EXPECT_EQ(sound().playedEffects(), std::vector<std::string>{name + ".ogg"});
    EXPECT_EQ(sound().preloaded(), std::vector<std::string>{name + ".ogg"});
}

// One character more would need 65 bytes. A refused effect returns 0, as does a null name, and
// nothing reaches the sound engine.
TEST_F(NativeUtilsSound, ANameTooLongForTheFileNameIsRefusedWithALogLine) {
    const std::string name(60, 'b');

    EXPECT_EQ(NativeUtils::playEffect(name.c_str()), 0u);
    NativeUtils::playMusic(name.c_str());
    NativeUtils::preloadEffect(name.c_str());
    NativeUtils::preloadBackgroundMusic(name.c_str());
    EXPECT_EQ(NativeUtils::playEffect(nullptr), 0u);

    EXPECT_TRUE(sound().playedEffects().empty());
    EXPECT_TRUE(sound().preloaded().empty());
    EXPECT_EQ(sound().currentMusic(), "");
    // logContains compares whole lines, so the wording and both numbers are part of what is
    // checked.
    EXPECT_TRUE(
        apptest::logContains("NativeUtils::playEffect: sound name too long (60 characters, at most 59)"));
    EXPECT_TRUE(
        apptest::logContains("NativeUtils::playMusic: sound name too long (60 characters, at most 59)"));
}

// The calls alternate and end on an odd index, 1999, hence match_3 comes last. The counts per file
// are not trimmed with the record: 1000 each still add up to 2000.
TEST_F(NativeUtilsSound, ManyEffectsInAGameLeaveOnlyTheirRecord) {
    for (int i = 0; i < 2000; ++i) NativeUtils::playEffect(i % 2 ? "match_3" : "combo");
    EXPECT_EQ(sound().playedEffects().size(), 1000u) << "the record keeps the last 1000";
    EXPECT_EQ(sound().playedEffects().back(), "match_3.ogg");
    EXPECT_EQ(sound().effectCounts().at("match_3.ogg"), 1000u);
    EXPECT_EQ(sound().effectCounts().at("combo.ogg"), 1000u);
}

}  // namespace
