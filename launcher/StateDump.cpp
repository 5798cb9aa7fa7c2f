/*
 * Gathers the state of the director, the running scene and the shared services into one JSON
 * object. stateDump() fills it in a fixed order: its own basic fields, then what the scene and the
 * registered sections add to the same object, then the services' records. A later write to a name
 * replaces an earlier one, so that order decides which value stays.
 */
#include "launcher/StateDump.h"

#include "app/Globals.h"
#include "app/ScriptableScene.h"
#include "app/StateDumpSections.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/MenuFocus.h"
#include "engine/services/Analytics.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/SoundEngine.h"
#include "launcher/RunningScene.h"
#include "platform/HostBridge.h"

namespace launcher {
namespace {

nlohmann::json textOrNull(const std::string& text) {
    return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

// The braces become a JSON object because each element is a pair that starts with a string; an
// element of another form would turn the whole into an array.
nlohmann::json globalsSection() {
    return {
        {"selectedMode", selectedMode},
        {"isSoundOn", isSoundOn},
        {"isMusicOn", isMusicOn},
        {"isIpad", isIpad},
        {"onStart", onStart},
        {"adCounter", adCounter},
        {"admobInterstitialCounter", admobInterstitialCounter},
        {"gameBGIdx", gameBGIdx},
        {"gameBGCounter", gameBGCounter},
        {"extraSize", nlohmann::json::array({extraSize.width, extraSize.height})},
    };
}

// Starts from an explicit object, so an empty store gives {} and not null. Flags are held as
// integers: a bool entry with intValue 1 is shown as true, an int entry as 1.
nlohmann::json settingsSection() {
    nlohmann::json settings = nlohmann::json::object();
    for (const auto& entry : engine::SettingsStore::shared().entries()) {
        settings[entry.key] =
            entry.isBool ? nlohmann::json(entry.intValue != 0) : nlohmann::json(entry.intValue);
    }
    return settings;
}

nlohmann::json counts(const std::map<std::string, std::uint64_t>& byName) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, count] : byName) out[name] = count;
    return out;
}

nlohmann::json soundSection() {
    const engine::SoundEngine& sound = engine::SoundEngine::shared();
    // The music is null when the engine gives an empty name for it.
    return {
        {"effects", sound.playedEffects()},     {"effectCounts", counts(sound.effectCounts())},
        {"preloaded", sound.preloaded()},       {"music", textOrNull(sound.currentMusic())},
        {"musicPaused", sound.isMusicPaused()},
    };
}

nlohmann::json analyticsSection() {
    nlohmann::json records = nlohmann::json::array();
    for (const auto& record : engine::Analytics::shared().record()) records.push_back(record.toJson());
    return records;
}

}  // namespace

nlohmann::json stateDump() {
    engine::Director& director = engine::Director::shared();
    nlohmann::json dump = nlohmann::json::object();
    dump["frame"] = director.getFrameCount();
    dump["time"] = director.getTotalTime();

    ScriptableScene* scene = runningScriptableScene();
    dump["scene"] = scene ? nlohmann::json(scene->sceneName()) : nlohmann::json(nullptr);
    const engine::MenuItem* focused = director.getMenuFocus().focusedItem();
    // Null both when nothing has the focus and when the focused item's picture has no name.
    dump["focus"] = focused != nullptr ? textOrNull(focused->pictureName()) : nlohmann::json(nullptr);
    dump["globals"] = globalsSection();
    // Called before settings, sound, host, analytics and log are set, so a scene field with one of
    // those names would be overwritten below.
    if (scene) scene->addToStateDump(dump);
    writeStateDumpSections(dump);

    dump["settings"] = settingsSection();
    dump["sound"] = soundSection();
    dump["host"] = HostBridge::journalJson();
    dump["hostCounts"] = counts(HostBridge::journalCounts());
    dump["analytics"] = analyticsSection();
    dump["analyticsCounts"] = counts(engine::Analytics::shared().recordCounts());
    dump["log"] = engine::Log::recentLines();
    return dump;
}

}  // namespace launcher
