#pragma once
// Background music and sound effects on SDL2_mixer (OGG Vorbis). Files are resolved through FileUtils'
// search path. A missing or undecodable file plays nothing and logs one line (once per file).
//
// Headless runs use SDL's dummy audio driver, a null device, so everything works without sound
// hardware; when no device opens at all the engine keeps working silently and still keeps its record.
// A device that takes sound far faster than it can play it (ALSA's null device, a file) would keep the
// mixer decoding music at a full core: the mixer is held to the wall clock from the first buffer on,
// and the next call reopens the sound on SDL's dummy driver, which keeps time by itself.
// The record (what was preloaded and played) serves tests and the launcher's state dump: a file enters
// it once it has been found (and, with a device, decoded). It keeps the last 1000 effects played and a
// count of every effect since launch, by file name. Main thread only.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/BoundedRecord.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SoundEngine final {
public:
    static SoundEngine& shared();

    SoundEngine() = default;
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Before first use: open SDL's dummy driver instead of the real device.
    void useNullDevice(bool nullDevice) { nullDevice_ = nullDevice; }
    // True once a device (real or dummy) is open; false while silent.
    [[nodiscard]] bool hasDevice();

    void preloadBackgroundMusic(const std::string& file);
    // Replaces any music that plays. A file that cannot be played leaves the current music as it is.
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic(bool releaseData);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Music started and not paused.
    [[nodiscard]] bool isBackgroundMusicPlaying();

    void preloadEffect(const std::string& file);
    // Plays once; the id (never 0) stops it while it plays. 0 when the file cannot be played.
    unsigned playEffect(const std::string& file);
    void stopEffect(unsigned id);

    // The record: the last effects played, oldest first, and every effect played by file name.
    [[nodiscard]] std::vector<std::string> playedEffects() const;
    [[nodiscard]] const std::map<std::string, std::uint64_t>& effectCounts() const {
        return played_.counts();
    }
    [[nodiscard]] const std::vector<std::string>& preloaded() const { return preloaded_; }
    [[nodiscard]] const std::string& currentMusic() const { return currentMusic_; }
    [[nodiscard]] bool isMusicPaused() const { return musicPaused_; }
    void clearRecord();

    // Decoded effects held in memory, and channels tracking a playing effect.
    [[nodiscard]] std::size_t loadedEffectCount() const { return effects_.size(); }
    [[nodiscard]] std::size_t trackedEffectCount() const;

    // Frees every sound and closes the device; the next call opens it again.
    void shutdown();

    // Seconds of sound the mixer has produced since the device opened (any thread).
    [[nodiscard]] double producedSeconds() const { return produced_.load(); }
    // The device was found taking sound faster than real time; the next call moves to the dummy driver.
    [[nodiscard]] bool isDeviceTooFast() const { return tooFast_.load(); }

private:
    enum class State { Closed, Open, Silent };

    void ensureStarted();
    // Opens SDL's audio and the mixer on the driver SDL chooses; false when either fails.
    bool openDevice();
    void closeDevice();
    // A device found too fast is replaced by the dummy driver, the music picked up where it was.
    void replaceTooFastDevice();
    // The mixer's call-back after each buffer (audio thread): keeps it to the wall clock.
    static void afterMix(void* engine, std::uint8_t* stream, int length);
    [[nodiscard]] std::string resolve(const std::string& file);
    // The file's full path, or "" when it failed before or cannot be found (logged once).
    [[nodiscard]] std::string findPlayable(const std::string& file);
    // Logs, once, why SDL_mixer could not decode the file.
    void logUnplayable(const std::string& file);
    Mix_Music* loadMusic(const std::string& file);
    Mix_Chunk* loadEffect(const std::string& file, bool* found);
    void logOnce(const std::string& file, const char* what);
    std::uint32_t nameIndex(const std::string& file);

    bool nullDevice_ = false;
    State state_ = State::Closed;
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> effects_;
    std::vector<std::string> failedFiles_;
    std::vector<unsigned> channelIds_;
    unsigned nextEffectId_ = 1;

    std::vector<std::string> names_;
    std::map<std::string, std::uint32_t> nameIndices_;
    BoundedRecord<std::uint32_t> played_;
    std::vector<std::string> preloaded_;
    std::string currentMusic_;
    Mix_Music* playingMusic_ = nullptr;
    bool musicLoops_ = false;
    bool musicPaused_ = false;

    // Pacing, written by the audio thread only (read anywhere).
    double bytesPerSecond_ = 0;
    std::chrono::steady_clock::time_point firstMix_;
    bool mixing_ = false;
    std::atomic<double> produced_{0};
    std::atomic<bool> tooFast_{false};
    bool forceDummy_ = false;
};

}  // namespace engine
