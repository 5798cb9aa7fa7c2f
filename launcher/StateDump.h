#pragma once
// The launcher's state dump: one JSON object with the frame and time, the running scene and its own
// fields, the button the keyboard's focus is on, the game-wide globals, the settings store, the sound record,
// the host journal, analytics and the last log lines. Scenes and services add their fields themselves
// (ScriptableScene, StateDumpSections), so this file only lists what every run has.

#include <nlohmann/json.hpp>

namespace launcher {

[[nodiscard]] nlohmann::json stateDump();

}  // namespace launcher
