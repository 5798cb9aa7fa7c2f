/*
 * Runs music and effects through SDL_mixer as a small state machine: closed, open on a device, or
 * silent when none opens. Calls that start or preload sound go through ensureStarted(), which
 * opens the device on demand and swaps one that the audio thread has flagged as too fast. Decoded
 * sounds live in two caches keyed by the name the caller gave, and they are freed only with the
 * mixer still open. Names, paused state and the record of played effects are kept in silence too,
 * so callers see nearly the same behaviour without hardware.
 */
#include "engine/services/SoundEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <thread>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

constexpr int kChannels = 16;

bool openMixer() { return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0; }

}  // namespace

SoundEngine& SoundEngine::shared() {
    static SoundEngine engine;
    return engine;
}

SoundEngine::~SoundEngine() { shutdown(); }

// On failure everything begun here is undone, so ensureStarted() can call it again with another
// driver.
bool SoundEngine::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    if (!openMixer()) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The device may grant another format than the one asked for, so the rate comes from the
    // query. At 44100 Hz, stereo, 16 bits it is 44100 * 2 * 2 = 176400 bytes a second, and a
    // buffer of 4096 bytes counts as about 0.023 s.
    bytesPerSecond_ = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    mixing_ = false;
    produced_ = 0;
    tooFast_ = false;
    // Hooked up last: from here on the audio thread reads and writes the pacing fields reset
    // above.
    Mix_SetPostMix(&SoundEngine::afterMix, this);
    return true;
}

void SoundEngine::afterMix(void* engine, std::uint8_t*, int length) {
    // A real device asks for sound as it plays it, a buffer or two ahead; one that is more than this
    // ahead of the wall clock (allowing a percent of clock drift) plays nothing.
    constexpr double kAhead = 0.5;
    constexpr double kDrift = 1.01;
    auto& self = *static_cast<SoundEngine*>(engine);
    if (self.bytesPerSecond_ <= 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (!self.mixing_) {
        self.mixing_ = true;
        self.firstMix_ = now;
    }
    const double produced = self.produced_.load() + length / self.bytesPerSecond_;
    self.produced_ = produced;
    // Ten seconds after the first buffer, 10 * 1.01 + 0.5 = 10.6 s are allowed. With 12 s produced
    // the thread sleeps 1.4 / 1.01, about 1.39 s, by which time the growing allowance has reached
    // 12.
    const double allowed = std::chrono::duration<double>(now - self.firstMix_).count() * kDrift + kAhead;
    if (produced <= allowed) return;
    // Only a flag is raised here, because the audio thread cannot close the device it is running
    // for; ensureStarted() does that on the main thread.
    self.tooFast_ = true;
    std::this_thread::sleep_for(std::chrono::duration<double>((produced - allowed) / kDrift));
}

// Silent is not retried: only closeDevice() leads back to Closed. The swap comes first and calls
// this method again, so by the second test the state is already Open or Silent.
void SoundEngine::ensureStarted() {
    if (state_ == State::Open && tooFast_) replaceTooFastDevice();
    if (state_ != State::Closed) return;
    if (forceDummy_) {
        // The override priority beats even a driver named in the environment, to which the plain
        // hint below gives way.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else if (nullDevice_) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    bool ready = openDevice();
    if (!ready) {
        // No sound hardware: the dummy driver is a null device that still plays in time.
        const std::string reason = SDL_GetError();
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ready = openDevice();
        if (!ready) {
            log("SOUND: no audio device (%s); playing silently", reason.c_str());
            state_ = State::Silent;
            return;
        }
    }
    Mix_AllocateChannels(kChannels);
    // Indexed by mixer channel; 0 means that no effect was started there.
    channelIds_.assign(kChannels, 0);
    state_ = State::Open;
}

void SoundEngine::replaceTooFastDevice() {
    log("SOUND: the audio device takes sound faster than it can play it; using SDL's null device");
    // Copied before closeDevice(), which clears these fields.
    const std::string music = currentMusic_;
    const bool loops = musicLoops_;
    const bool paused = musicPaused_;
    closeDevice();
    forceDummy_ = true;
    ensureStarted();
    // The driver is chosen by now, so the override can go. forceDummy_ stays set, and a later
    // reopening asks for the dummy driver again until shutdown().
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (music.empty()) return;
    playBackgroundMusic(music, loops);
    if (paused) pauseBackgroundMusic();
}

bool SoundEngine::hasDevice() {
    ensureStarted();
    return state_ == State::Open;
}

std::string SoundEngine::resolve(const std::string& file) {
    return FileUtils::shared().fullPathForFilename(file);
}

// The list does more than silence repeats: findPlayable() refuses the names in it, so a file that
// failed once is not tried again before shutdown().
void SoundEngine::logOnce(const std::string& file, const char* what) {
    if (std::find(failedFiles_.begin(), failedFiles_.end(), file) != failedFiles_.end()) return;
    failedFiles_.push_back(file);
    log("SOUND: %s %s", file.c_str(), what);
}

std::string SoundEngine::findPlayable(const std::string& file) {
    if (std::find(failedFiles_.begin(), failedFiles_.end(), file) != failedFiles_.end()) return {};
    std::string path = resolve(file);
    if (path.empty()) logOnce(file, "not found");
    return path;
}

void SoundEngine::logUnplayable(const std::string& file) {
    const std::string reason = std::string("cannot be played: ") + Mix_GetError();
    logOnce(file, reason.c_str());
}

Mix_Music* SoundEngine::loadMusic(const std::string& file) {
    if (const auto it = music_.find(file); it != music_.end()) return it->second;
    const std::string path = findPlayable(file);
    if (path.empty()) return nullptr;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (music == nullptr) {
        logUnplayable(file);
        return nullptr;
    }
    music_.emplace(file, music);
    return music;
}

// A null result has two meanings, told apart by `found`: true when the file exists but there is no
// device to decode it for, false when it is missing or cannot be decoded. playEffect() still hands
// out an id in the first case.
Mix_Chunk* SoundEngine::loadEffect(const std::string& file, bool* found) {
    *found = false;
    if (const auto it = effects_.find(file); it != effects_.end()) {
        *found = true;
        return it->second;
    }
    const std::string path = findPlayable(file);
    if (path.empty()) return nullptr;
    if (state_ != State::Open) {
        *found = true;
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        logUnplayable(file);
        return nullptr;
    }
    effects_.emplace(file, chunk);
    *found = true;
    return chunk;
}

std::uint32_t SoundEngine::nameIndex(const std::string& file) {
    // The size is read before the name is added, so the first name gets 0 and the next 1; a known
    // name keeps its index.
    const auto [it, added] = nameIndices_.emplace(file, static_cast<std::uint32_t>(names_.size()));
    if (added) names_.push_back(file);
    return it->second;
}

void SoundEngine::preloadBackgroundMusic(const std::string& file) {
    ensureStarted();
    // Without a device nothing can be decoded, so being found is enough to enter the record.
    if (state_ == State::Open ? loadMusic(file) != nullptr : !resolve(file).empty()) {
        preloaded_.push_back(file);
    } else if (state_ != State::Open) {
        logOnce(file, "not found");
    }
}

void SoundEngine::playBackgroundMusic(const std::string& file, bool loop) {
    ensureStarted();
    if (state_ == State::Open) {
        Mix_Music* music = loadMusic(file);
        if (music == nullptr) return;
        // Halted only after the new file has loaded, so a bad file does not cut off the music that
        // plays.
        Mix_HaltMusic();
        if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
            log("SOUND: %s cannot be played: %s", file.c_str(), Mix_GetError());
            // The old music is already halted, so no track is current any more.
            currentMusic_.clear();
            playingMusic_ = nullptr;
            musicPaused_ = false;
            return;
        }
        playingMusic_ = music;
    } else if (resolve(file).empty()) {
        logOnce(file, "not found");
        return;
    }
    currentMusic_ = file;
    musicLoops_ = loop;
    musicPaused_ = false;
}

void SoundEngine::stopBackgroundMusic(bool releaseData) {
    if (state_ == State::Open) {
        Mix_HaltMusic();
        if (releaseData && playingMusic_) {
            // The cache entry goes before the music is freed; otherwise the next loadMusic() would
            // return a dangling pointer.
            for (auto it = music_.begin(); it != music_.end();) {
                if (it->second == playingMusic_) {
                    it = music_.erase(it);
                } else {
                    ++it;
                }
            }
            Mix_FreeMusic(playingMusic_);
        }
    }
    playingMusic_ = nullptr;
    currentMusic_.clear();
    musicPaused_ = false;
}

void SoundEngine::pauseBackgroundMusic() {
    if (currentMusic_.empty() || musicPaused_) return;
    if (state_ == State::Open) Mix_PauseMusic();
    musicPaused_ = true;
}

void SoundEngine::resumeBackgroundMusic() {
    if (!musicPaused_) return;
    if (state_ == State::Open) Mix_ResumeMusic();
    musicPaused_ = false;
}

bool SoundEngine::isBackgroundMusicPlaying() {
    if (currentMusic_.empty() || musicPaused_) return false;
    // In silence there is no end of track to observe, so music counts as playing until it is
    // stopped or paused, even when it does not loop.
    return state_ != State::Open || Mix_PlayingMusic() != 0;
}

void SoundEngine::preloadEffect(const std::string& file) {
    ensureStarted();
    bool found = false;
    loadEffect(file, &found);
    if (found) preloaded_.push_back(file);
}

unsigned SoundEngine::playEffect(const std::string& file) {
    ensureStarted();
    bool found = false;
    Mix_Chunk* chunk = loadEffect(file, &found);
    if (!found) return 0;
    unsigned id = nextEffectId_++;
    // After the counter wraps round, 0 is skipped because it tells the caller that nothing was
    // played.
    if (id == 0) id = nextEffectId_++;
    if (chunk != nullptr) {
        // With every channel busy the effect is dropped, as a device with too many voices would.
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel >= 0 && channel < static_cast<int>(channelIds_.size()))
            channelIds_[static_cast<std::size_t>(channel)] = id;
    }
    // Recorded even if no channel was free or there is no device; stopEffect() then finds no
    // channel with the id and does nothing.
    played_.add(nameIndex(file), file);
    return id;
}

void SoundEngine::stopEffect(unsigned id) {
    if (id == 0 || state_ != State::Open) return;
    for (std::size_t channel = 0; channel < channelIds_.size(); ++channel) {
        if (channelIds_[channel] != id) continue;
        // A channel reused by a later effect carries that effect's id, so a stale id stops nothing.
        if (Mix_Playing(static_cast<int>(channel))) Mix_HaltChannel(static_cast<int>(channel));
        channelIds_[channel] = 0;
    }
}

std::size_t SoundEngine::trackedEffectCount() const {
    std::size_t tracked = 0;
    for (std::size_t channel = 0; channel < channelIds_.size(); ++channel) {
        // An id stays on its channel after the effect ends, so the mixer has to be asked as well.
        if (channelIds_[channel] != 0 && Mix_Playing(static_cast<int>(channel))) ++tracked;
    }
    return tracked;
}

std::vector<std::string> SoundEngine::playedEffects() const {
    std::vector<std::string> result;
    result.reserve(played_.kept().size());
    for (std::uint32_t index : played_.kept()) result.push_back(names_[index]);
    return result;
}

// names_ and nameIndices_ are kept, so indices already given out stay valid.
void SoundEngine::clearRecord() {
    played_.clear();
    preloaded_.clear();
}

// Playback stops and the hook is removed before the sounds are freed, and they are freed before
// the mixer closes. The record and the failed files survive, which the swap to the dummy driver
// relies on.
void SoundEngine::closeDevice() {
    if (state_ == State::Open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_SetPostMix(nullptr, nullptr);
        for (auto& [file, chunk] : effects_) Mix_FreeChunk(chunk);
        for (auto& [file, music] : music_) Mix_FreeMusic(music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    effects_.clear();
    music_.clear();
    channelIds_.clear();
    playingMusic_ = nullptr;
    currentMusic_.clear();
    musicPaused_ = false;
    state_ = State::Closed;
}

// Beyond closing, this forgets failures and the forced dummy driver, so the next use tries files
// and the usual driver afresh.
void SoundEngine::shutdown() {
    closeDevice();
    failedFiles_.clear();
    forceDummy_ = false;
    tooFast_ = false;
}

}  // namespace engine
