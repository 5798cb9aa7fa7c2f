/*
 * Applies game-level commands to the director, the running scene, the settings store and the
 * application. Each command is handed to the recorder, if there is one, before it takes effect.
 */
#include "launcher/GameCommands.h"

#include <vector>

#include "app/Globals.h"
#include "app/Scenes.h"
#include "app/ScriptableScene.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/services/SettingsStore.h"
#include "launcher/Recorder.h"
#include "launcher/RunningScene.h"
#include "launcher/ScriptRunner.h"

namespace launcher {

void GameCommands::startGame(int mode) {
    if (recorder_ != nullptr) recorder_->record(command::StartGame{mode});
    selectedMode = mode;
    if (engine::Scene* scene = createGameScene()) {
        engine::Director::shared().replaceScene(scene);
    } else {
        engine::log("LAUNCHER: start-game: no game scene could be made");
    }
}

std::optional<std::string> GameCommands::setBoard(const command::SetBoard& board, FrameDriver& frames) {
    ScriptableScene* scene = runningScriptableScene();
    if (scene == nullptr) return std::string(SCRIPT_NOT_AVAILABLE);
    // Recorded only once a scene is there to take it; a board the scene itself then refuses is
    // still in the recording.
    if (recorder_ != nullptr) recorder_->record(board);
    // The scene takes its rows from the bottom up: "ab", "cd" written top first is passed as "cd",
    // "ab".
    std::vector<std::string> bottomFirst(board.rowsTopFirst.rbegin(), board.rowsTopFirst.rend());
    frames.drawPendingFrame();
    return scene->setBoard(bottomFirst);
}

bool GameCommands::writeSetting(const command::Set& setting) {
    if (recorder_ != nullptr) recorder_->record(setting);
    engine::SettingsStore& store = engine::SettingsStore::shared();
    if (const bool* flag = std::get_if<bool>(&setting.value)) {
        store.setBool(setting.key, *flag);
    } else {
        // The value must hold a bool or an int; std::get throws for anything else.
        store.setInt(setting.key, std::get<int>(setting.value));
    }
    return store.flush();
}

void GameCommands::changeFocus(bool focused) {
    if (recorder_ != nullptr) recorder_->record(replay::Focus{focused});
    engine::Application* application = engine::Application::sharedApplication();
    // With no application the change is still recorded, but nothing else happens.
    if (application == nullptr) return;
    if (focused) {
        application->enterForeground();
    } else {
        application->enterBackground();
    }
}

}  // namespace launcher
