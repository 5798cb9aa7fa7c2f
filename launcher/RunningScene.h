#pragma once

class ScriptableScene;

namespace launcher {

// The ScriptableScene of the running scene: the scene itself or, as the game builds its scenes, one of
// its direct children (the scene's own layer). Null when there is none.
[[nodiscard]] ScriptableScene* runningScriptableScene();

}  // namespace launcher
