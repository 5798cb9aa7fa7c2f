#pragma once
// The keyboard's and the gamepad's place on the board: a frame over one cell. What the keys mean for
// the board is here (boardKeyOf); what they do is the game scene's (board/KeyInput.cpp), which moves
// the cursor and plays through the touch's own selection path, so the rules, sounds and timings of a
// key are those of a tap on the cell.
//
// The cursor is hidden until a key is used on the board and goes again at the next touch; it starts
// near the middle of the board and keeps its cell while hidden.

#include <optional>

#include "board/model/BoardModel.h"
#include "engine/scene/Keys.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The arrows, WASD and the d-pad (or left stick) move; Space, Return, Keypad Enter and the pad's A
// select; P and the pad's Start pause.
enum class BoardKey { None, Move, Select, Pause };

struct BoardKeyMeaning {
    BoardKey key = BoardKey::None;
    Direction direction = Direction::Up;  // for Move
};

[[nodiscard]] BoardKeyMeaning boardKeyOf(const engine::KeyEvent& event);

class BoardCursor final {
public:
    // Makes the frame, hidden, on the board's layer at `z`.
    void attach(engine::Node& boardLayer, int z);
    [[nodiscard]] Cell cell() const { return cell_; }
    [[nodiscard]] bool isShown() const { return shown_; }
    // The cell while the cursor is shown.
    [[nodiscard]] std::optional<Cell> shownCell() const;
    void show();
    void hide();
    // Shows it on `cell`, which must be on the board.
    void moveTo(Cell cell);

private:
    void place();

    engine::Sprite* frame_ = nullptr;  // a child of the board's layer
    Cell cell_{3, 3};
    bool shown_ = false;
};
