/*
 * Gives scenes without a board or built-in player their default answers, and keeps one autoplay
 * memory, built on first use.
 */
#include "app/ScriptableScene.h"

std::optional<engine::Vec2> ScriptableScene::boardCellCentre(int, int) const { return std::nullopt; }

std::optional<std::string> ScriptableScene::setBoard(const std::vector<std::string>&) {
    return std::string(SCRIPT_NOT_AVAILABLE);
}

bool ScriptableScene::autoplayFrame() { return false; }

AutoplayMemory& autoplayMemory() {
    static AutoplayMemory memory;
    return memory;
}
