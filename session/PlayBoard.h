#pragma once
// What the session asks of the board it plays on: only what the board alone can do. The game scene
// (board/GameScene.h) is the one PlayBoard; the session never holds a jewel, it names cells.

#include <functional>
#include <vector>

#include "board/model/BoardModel.h"

namespace engine {
class Layer;
}

class PlayBoard {
public:
    // Where the session puts its pictures: the board's layer (the bar, the labels, the support items,
    // the pause popup, the level-up picture, notices), in the board's coordinates and z-orders, and
    // the scene's own layer (the game-over popup).
    [[nodiscard]] virtual engine::Layer& uiLayer() = 0;
    [[nodiscard]] virtual engine::Layer& sceneLayer() = 0;

    // A delay on the scene, then `then`, as every link of the board's chain runs. The scene, and so
    // the session, lives until it has run; a replaced scene never runs it.
    virtual void runAfter(double seconds, std::function<void()> then) = 0;

    // A move, its cascades or a shuffle is running: the player's touches are refused.
    [[nodiscard]] virtual bool isBoardBusy() const = 0;
    // Some swap would line up three or set off a special pair.
    [[nodiscard]] virtual bool hasPossibleMove() const = 0;
    // Arcade: every cell background has been cleared (false when the board has none at all).
    [[nodiscard]] virtual bool areCellBgsCleared() const = 0;

    // Mark every possible swap with a hint picture, or take the pictures away.
    virtual void showHints() = 0;
    virtual void removeHints() = 0;

    // The support items' work on jewels. pickJewels draws `count` distinct jewels at random (lrand48:
    // a row, then a column, until enough are found), only plain ones for PlainOnly; when fewer qualify
    // it takes all of them, row by row from the bottom, without drawing.
    enum class JewelPick { PlainOnly, Any };
    [[nodiscard]] virtual std::vector<Cell> pickJewels(int count, JewelPick pick) = 0;
    // The jewel in `cell` waits 0.1 s, blinks 3 times in 0.5 s, then turns into a thunder or a bomb of
    // its colour (transformToSpecial).
    virtual void transformJewel(Cell cell) = 0;
    // The jewel in `cell` is worth `points`, waits 0.1 s, blinks 2 times in 0.3 s, then is destroyed
    // with its own blast.
    virtual void removeJewel(Cell cell, int points) = 0;

protected:
    ~PlayBoard() = default;
};
