#pragma once
// What the desktop launcher's script driver and state dump ask of the running scene. The layer that
// makes a scene (SplashScene, MenuScene, GameScene) implements it; the launcher finds it among the
// running scene's children. A scene adds its own dump fields and script commands here, in its own
// files, so the launcher never needs to know a scene's inner workings.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class ScriptableScene {
public:
    // The dump's `scene` field: "SplashScene", "MenuScene" or "GameScene".
    [[nodiscard]] virtual const char* sceneName() const = 0;

    // Adds this scene's fields (`game`, `menu`, ...) to the state dump.
    virtual void addToStateDump(nlohmann::json& dump) const = 0;

    // `tap-cell`: the centre of board cell (row, column) in design pixels of the visible screen, or
    // nothing when this scene draws no board.
    [[nodiscard]] virtual std::optional<engine::Vec2> boardCellCentre(int row, int column) const;

    // `set-board`: replace the jewels at rest with the rows of Board text (row 0, the bottom, first).
    // Returns nothing on success, otherwise why it could not be done.
    [[nodiscard]] virtual std::optional<std::string> setBoard(
        const std::vector<std::string>& rowsBottomFirst);

    // `autoplay`: the built-in player's turn before one frame. False when this scene has no player.
    [[nodiscard]] virtual bool autoplayFrame();

protected:
    ~ScriptableScene() = default;
};

// What the built-in player keeps from scene to scene in a run: the scenes come and go, the player
// plays on. Main thread.
struct AutoplayMemory {
    // Game-over popups the player has answered: it takes their two buttons in turn.
    int gameOversAnswered = 0;
    // When (the director's total time) the game it plays began, over all the game's levels; nothing
    // between games.
    std::optional<double> gameStartedAt;
};
[[nodiscard]] AutoplayMemory& autoplayMemory();

// The text the launcher reports for a command that no running scene supports yet.
inline constexpr const char* SCRIPT_NOT_AVAILABLE = "not available yet";
