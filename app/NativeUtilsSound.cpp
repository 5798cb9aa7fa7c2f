// The sound helpers of NativeUtils: a base name becomes "<name>.ogg" and goes to the sound engine.
// The file name is formed in a 64-byte text, so a base name may have at most 59 characters; a longer
// one is refused with a log line rather than cut to a different (possibly existing) file name.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/services/SoundEngine.h"
#include "platform/NativeUtils.h"

namespace {

constexpr std::size_t kFileNameCapacity = 64;

std::optional<std::string> soundFileName(const char* name, const char* helper) {
    if (name == nullptr) {
        engine::log("NativeUtils::%s: no sound name", helper);
        return std::nullopt;
    }
    char file[kFileNameCapacity];
    const int length = std::snprintf(file, sizeof file, "%s.%s", name, "ogg");
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof file) {
        engine::log("NativeUtils::%s: sound name too long (%zu characters, at most 59)", helper,
                    std::strlen(name));
        return std::nullopt;
    }
    return std::string(file, static_cast<std::size_t>(length));
}

}  // namespace

unsigned int NativeUtils::playEffect(const char* name) {
    auto file = soundFileName(name, "playEffect");
    if (!file) return 0;
    return engine::SoundEngine::shared().playEffect(*file);
}

void NativeUtils::stopEffect(int id) { engine::SoundEngine::shared().stopEffect(static_cast<unsigned>(id)); }

void NativeUtils::playMusic(const char* name) {
    if (auto file = soundFileName(name, "playMusic"))
        engine::SoundEngine::shared().playBackgroundMusic(*file, true);
}

void NativeUtils::preloadEffect(const char* name) {
    if (auto file = soundFileName(name, "preloadEffect")) engine::SoundEngine::shared().preloadEffect(*file);
}

void NativeUtils::preloadBackgroundMusic(const char* name) {
    if (auto file = soundFileName(name, "preloadBackgroundMusic")) {
        engine::SoundEngine::shared().preloadBackgroundMusic(*file);
    }
}
