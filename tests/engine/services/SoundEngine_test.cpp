/*
 * Drives the process-wide sound engine with short generated Ogg tones and checks its own account
 * of what plays against the state SDL_mixer reports. The engine outlives every test, so the
 * fixture points it at a fresh directory and the null device beforehand, then shuts it down and
 * wipes its record afterwards. Tests cover music state, effect ids, the record of preloads and
 * plays, unplayable files, long runs, and moving between audio devices. The device tests also
 * change settings that belong to the whole process, so the order of their steps matters.
 */
#include "engine/services/SoundEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "engine/services/FileUtils.h"
#include "tests/engine/services/OggSynth.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace {

using namespace std::chrono_literals;
using StringList = std::vector<std::string>;

class SoundEngineTest : public servicestest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // ASSERT macros return without a value, so this lambda has to return void. A failed
        // assertion leaves the lambda only; SetUp itself carries on with the next call.
        const auto write = [this](const std::string& name, double seconds) {
            const auto bytes = servicestest::makeOggTone(seconds);
            ASSERT_FALSE(bytes.empty());
            ASSERT_TRUE(engine::FileUtils::shared().writeFileAtomically(directory.file(name), bytes.data(),
                                                                        bytes.size()));
        };
        // The lengths matter: at 2 s a click is still sounding when a test counts busy channels,
        // while the 0.1 s file ends, or loops several times, within a short wait.
        write("click.ogg", 2.0);
        write("short.ogg", 0.1);
        write("menu_bg.ogg", 1.0);
        write("game_bg.ogg", 1.0);
        // Starts with the four bytes that open a real Ogg page, so a look at the file's signature
        // accepts it and the failure comes only from decoding.
        servicestest::writeText(directory.file("broken.ogg"), "OggS but not really a Vorbis stream at all");
        engine::FileUtils::shared().clearSearchPaths();
        engine::FileUtils::shared().addSearchPath(directory.str());
        sound().useNullDevice(true);
    }

    // Shutdown keeps the record of preloads and plays, so it has to be cleared separately or the
    // next test would start with this one's entries.
    void TearDown() override {
        sound().shutdown();
        sound().clearRecord();
        engine::FileUtils::shared().clearSearchPaths();
        ServicesTest::TearDown();
    }

    static engine::SoundEngine& sound() { return engine::SoundEngine::shared(); }

    // Destroyed after TearDown has run, so the files still exist while the engine shuts down.
    servicestest::TemporaryDirectory directory;
};

TEST_F(SoundEngineTest, MusicPlaysPausesResumesAndStopsOnTheNullDevice) {
    ASSERT_TRUE(sound().hasDevice());
    sound().preloadBackgroundMusic("menu_bg.ogg");
    sound().playBackgroundMusic("menu_bg.ogg", true);
    EXPECT_EQ(sound().currentMusic(), "menu_bg.ogg");
    EXPECT_TRUE(sound().isBackgroundMusicPlaying());
    EXPECT_TRUE(Mix_PlayingMusic());

    sound().pauseBackgroundMusic();
    EXPECT_TRUE(sound().isMusicPaused());
    EXPECT_FALSE(sound().isBackgroundMusicPlaying());
    // Mix_PlayingMusic stays true for paused music, so the pause has to be confirmed with
    // Mix_PausedMusic.
    EXPECT_TRUE(Mix_PausedMusic());
    sound().resumeBackgroundMusic();
    EXPECT_FALSE(sound().isMusicPaused());
    EXPECT_TRUE(sound().isBackgroundMusicPlaying());

    sound().playBackgroundMusic("game_bg.ogg", true);
    EXPECT_EQ(sound().currentMusic(), "game_bg.ogg");
    EXPECT_TRUE(Mix_PlayingMusic());

    sound().stopBackgroundMusic(true);
    EXPECT_EQ(sound().currentMusic(), "");
    EXPECT_FALSE(sound().isBackgroundMusicPlaying());
    EXPECT_FALSE(Mix_PlayingMusic());
    // Released data is loaded again on the next play.
    sound().playBackgroundMusic("game_bg.ogg", false);
    EXPECT_TRUE(sound().isBackgroundMusicPlaying());
    sound().stopBackgroundMusic(false);
    EXPECT_FALSE(Mix_PlayingMusic());

    // Only the explicit preload is listed. Playing game_bg.ogg loaded it too but adds nothing
    // here, and music never counts as an effect.
    EXPECT_EQ(sound().preloaded(), StringList{"menu_bg.ogg"});
    EXPECT_TRUE(sound().playedEffects().empty());
}

TEST_F(SoundEngineTest, PausingWithoutMusicChangesNothing) {
    sound().pauseBackgroundMusic();
    EXPECT_FALSE(sound().isMusicPaused());
    sound().resumeBackgroundMusic();
    EXPECT_FALSE(sound().isBackgroundMusicPlaying());
}

TEST_F(SoundEngineTest, LoopedMusicOutlastsItsFileAndUnloopedMusicEnds) {
    sound().playBackgroundMusic("short.ogg", false);
    // The 30 s is only a ceiling for a slow machine; the wait ends as soon as the music does.
    EXPECT_TRUE(servicestest::pumpUntil([] { return !Mix_PlayingMusic(); }, 30s))
        << "a 0.1 s piece played once ends";

    sound().playBackgroundMusic("short.ogg", true);
    // Eight times the length of the file, so music that is still playing must have looped. SDL
    // mixes on its own thread, so a plain sleep is enough.
    std::this_thread::sleep_for(800ms);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(sound().isBackgroundMusicPlaying());
}

TEST_F(SoundEngineTest, EffectsPlayOnceWithAnIdThatStopsThem) {
    sound().preloadEffect("click.ogg");
    const unsigned first = sound().playEffect("click.ogg");
    const unsigned second = sound().playEffect("click.ogg");
    // Zero is the id returned when nothing could be played, so a real effect must never get it.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(sound().trackedEffectCount(), 2u);
    // With -1, Mix_Playing counts the busy effect channels; music is not included.
    EXPECT_EQ(Mix_Playing(-1), 2);

    sound().stopEffect(first);
    EXPECT_EQ(sound().trackedEffectCount(), 1u);
    EXPECT_EQ(Mix_Playing(-1), 1);

    // The stopped effect's channel is reused: its old id must not stop the new effect.
    const unsigned third = sound().playEffect("click.ogg");
    sound().stopEffect(first);
    EXPECT_EQ(Mix_Playing(-1), 2);
    sound().stopEffect(third);
    sound().stopEffect(second);
    EXPECT_EQ(Mix_Playing(-1), 0);

    EXPECT_EQ(sound().playedEffects(), (StringList{"click.ogg", "click.ogg", "click.ogg"}));
    EXPECT_EQ(sound().preloaded(), StringList{"click.ogg"});
    // Three plays of one file share a single decoded sound.
    EXPECT_EQ(sound().loadedEffectCount(), 1u);
}

TEST_F(SoundEngineTest, TheRecordKeepsEveryPreloadAndEffectInOrder) {
    sound().preloadEffect("short.ogg");
    sound().preloadBackgroundMusic("game_bg.ogg");
    sound().preloadEffect("click.ogg");
    sound().playEffect("short.ogg");
    sound().playEffect("click.ogg");
    sound().playEffect("short.ogg");
    EXPECT_EQ(sound().preloaded(), (StringList{"short.ogg", "game_bg.ogg", "click.ogg"}));
    EXPECT_EQ(sound().playedEffects(), (StringList{"short.ogg", "click.ogg", "short.ogg"}));
    sound().clearRecord();
    EXPECT_TRUE(sound().preloaded().empty());
    EXPECT_TRUE(sound().playedEffects().empty());
}

struct UnplayableCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* file;
};

// Parameters print as their case name in test listings.
void PrintTo(const UnplayableCase& c, std::ostream* os) { *os << c.name; }

const UnplayableCase kUnplayable[] = {{"Missing", "nothing.ogg"}, {"Undecodable", "broken.ogg"}};

class SoundEngineUnplayable : public SoundEngineTest, public ::testing::WithParamInterface<UnplayableCase> {};

TEST_P(SoundEngineUnplayable, PlaysNothingAndLogsOneLine) {
    const std::string file = GetParam().file;
    // Started before the failures so that the end of the test can show they leave the current
    // music alone.
    sound().playBackgroundMusic("menu_bg.ogg", true);
    engine::Log::clearRecent();

    sound().preloadEffect(file);
    EXPECT_EQ(sound().playEffect(file), 0u);
    EXPECT_EQ(sound().playEffect(file), 0u);
    sound().preloadBackgroundMusic(file);
    sound().playBackgroundMusic(file, true);

    // Five calls name the bad file, yet only the first failure is logged.
    EXPECT_EQ(servicestest::logLinesContaining(file).size(), 1u);
    EXPECT_TRUE(sound().playedEffects().empty());
    EXPECT_TRUE(sound().preloaded().empty());
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(sound().currentMusic(), "menu_bg.ogg") << "the music that plays goes on";
    EXPECT_TRUE(Mix_PlayingMusic());
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundEngineUnplayable, ::testing::ValuesIn(kUnplayable),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SoundEngineTest, ThousandsOfEffectsHoldOneDecodedSoundAndAFixedSetOfChannels) {
    std::set<unsigned> ids;
    for (int i = 0; i < 5000; ++i) {
        const unsigned id = sound().playEffect("click.ogg");
        ids.insert(id);
        // Stops every third effect, 1667 of the 5000, so ids are retired both by an explicit stop
        // and by channels being reused.
        if (i % 3 == 0) sound().stopEffect(id);
    }
    EXPECT_EQ(ids.size(), 5000u);
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_EQ(sound().loadedEffectCount(), 1u);
    // Mix_AllocateChannels(-1) changes nothing and returns the current number of channels, which
    // bounds how many effects can be tracked at once.
    EXPECT_LE(sound().trackedEffectCount(), static_cast<std::size_t>(Mix_AllocateChannels(-1)));
    EXPECT_EQ(sound().playedEffects().size(), 1000u) << "the record keeps the last 1000";
    EXPECT_EQ(sound().effectCounts().at("click.ogg"), 5000u);
}

TEST_F(SoundEngineTest, TheRecordKeepsTheLastThousandInOrderAndCountsEveryEffect) {
    for (int i = 0; i < 1500; ++i) sound().playEffect(i % 2 == 0 ? "click.ogg" : "short.ogg");
    sound().playEffect("nothing.ogg");
    const StringList played = sound().playedEffects();
    ASSERT_EQ(played.size(), 1000u);
    // Plays are numbered 0 to 1499, so the last 1000 start at 500, which is even and therefore a
    // click; 1499 is odd and short. Had the failed play been recorded, the front would be number
    // 501, a short one.
    EXPECT_EQ(played.front(), "click.ogg") << "effect 500 is the oldest kept";
    EXPECT_EQ(played.back(), "short.ogg");
    EXPECT_EQ(sound().effectCounts(),
              (std::map<std::string, std::uint64_t>{{"click.ogg", 750}, {"short.ogg", 750}}));
    sound().clearRecord();
    EXPECT_TRUE(sound().effectCounts().empty());
}

TEST_F(SoundEngineTest, AnUnknownAudioDriverFallsBackToTheNullDevice) {
    sound().useNullDevice(false);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    ASSERT_TRUE(sound().hasDevice());
    const unsigned id = sound().playEffect("click.ogg");
    EXPECT_NE(id, 0u);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SoundEngineTest, ADeviceFasterThanRealTimeIsHeldToTheClockThenLeftForTheNullDevice) {
    // SDL's disk driver with no delay takes sound as fast as the mixer makes it, as ALSA's null device
    // does.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The disk driver writes the mixed sound to a file; keeping it in the temporary directory
    // leaves nothing elsewhere.
    setenv("SDL_DISKAUDIOFILE", directory.file("sound.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    // Comes after the variables are set, because SDL reads them when it opens the device.
    sound().useNullDevice(false);
    const auto opened = std::chrono::steady_clock::now();
    ASSERT_TRUE(sound().hasDevice());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    sound().playBackgroundMusic("menu_bg.ogg", true);
    // Paused on purpose, so that the later change of device has a paused state to carry over.
    sound().pauseBackgroundMusic();
    EXPECT_TRUE(servicestest::pumpUntil([] { return sound().isDeviceTooFast(); }, 30s));
    std::this_thread::sleep_for(300ms);
    // However busy the machine, the mixer is never more than half a second (and a buffer) ahead of
    // the clock; unheld, it makes minutes of sound in that time.
    const double produced = sound().producedSeconds();
    // Read after the produced amount, so a delay between the two readings can only loosen the
    // limit below.
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
    // Allows 1% of clock drift, the half second of lead and 0.1 s for a buffer: after 2 s the
    // limit is 2.62 s.
    EXPECT_LE(produced, elapsed * 1.01 + 0.5 + 0.1) << "over " << elapsed << " s";

    // The next call moves to SDL's dummy driver; the music is still there, still paused.
    EXPECT_NE(sound().playEffect("click.ogg"), 0u);
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    EXPECT_FALSE(sound().isDeviceTooFast());
    EXPECT_EQ(sound().currentMusic(), "menu_bg.ogg");
    EXPECT_TRUE(sound().isMusicPaused());
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_EQ(sound().playedEffects(), StringList{"click.ogg"});
    EXPECT_EQ(servicestest::logLinesContaining("faster than it can play").size(), 1u);

    // The disk device is closed before the environment changes back, so the next opening, in
    // whichever test, reads the dummy driver's name.
    sound().shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
}

TEST_F(SoundEngineTest, ShutdownFreesEverythingAndTheNextCallOpensAgain) {
    sound().preloadEffect("click.ogg");
    sound().playBackgroundMusic("menu_bg.ogg", true);
    sound().shutdown();
    EXPECT_EQ(sound().loadedEffectCount(), 0u);
    EXPECT_EQ(sound().currentMusic(), "");
    // Zero means SDL's audio subsystem itself was closed, beyond the engine dropping its sounds.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    EXPECT_NE(sound().playEffect("click.ogg"), 0u);
    EXPECT_TRUE(sound().hasDevice());
    EXPECT_EQ(sound().preloaded(), StringList{"click.ogg"}) << "the record outlives a shutdown";
}

}  // namespace
