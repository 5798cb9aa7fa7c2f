/*
 * Translates key events into board commands and keeps a focus frame over one cell. The translation
 * holds no state; the cursor holds a cell and a shown flag, and the frame sprite follows them.
 * Attach comes before showing, because it makes the frame hidden without touching the flag.
 */
#include "board/BoardCursor.h"

#include <array>
#include <string_view>

#include "board/model/BoardConstants.h"
#include "engine/render/FocusFrame.h"
#include "engine/render/Sprite.h"

namespace {

struct LetterMove {
    std::string_view name;
    Direction direction;
};

constexpr std::array kLetterMoves = {LetterMove{"W", Direction::Up}, LetterMove{"A", Direction::Left},
                                     LetterMove{"S", Direction::Down}, LetterMove{"D", Direction::Right}};

// The frame sits inside the cell's 72 pixels, so that neighbouring cursors would not touch.
constexpr float kFrameSide = kCellSize - 12;

}  // namespace

// Navigation is asked first, then the device, then the key's name. The direction means something
// only with Move; elsewhere Up is a filler.
BoardKeyMeaning boardKeyOf(const engine::KeyEvent& event) {
    switch (engine::navigationOf(event)) {
        case engine::Navigation::Up:
            return {BoardKey::Move, Direction::Up};
        case engine::Navigation::Down:
            return {BoardKey::Move, Direction::Down};
        case engine::Navigation::Left:
            return {BoardKey::Move, Direction::Left};
        case engine::Navigation::Right:
            return {BoardKey::Move, Direction::Right};
        case engine::Navigation::Press:
            return {BoardKey::Select, Direction::Up};
        case engine::Navigation::Next:
        case engine::Navigation::None:
            break;
    }
    // Pad events end here, so a pad button is never compared with the keyboard's letters.
    if (event.device == engine::KeyDevice::Pad) {
        return {event.name == "start" ? BoardKey::Pause : BoardKey::None, Direction::Up};
    }
    if (event.name == "P") return {BoardKey::Pause, Direction::Up};
    for (const LetterMove& letter : kLetterMoves) {
        if (event.name == letter.name) return {BoardKey::Move, letter.direction};
    }
    return {};
}

void BoardCursor::attach(engine::Node& boardLayer, int z) {
    frame_ = engine::createFocusFrame(engine::Size(kFrameSide, kFrameSide));
    // Without a frame the cursor still works: the cell and the flag are kept, only nothing is
    // drawn.
    if (frame_ == nullptr) return;
    frame_->setVisible(false);
    boardLayer.addChild(frame_, z);
    place();
}

std::optional<Cell> BoardCursor::shownCell() const {
    if (!shown_) return std::nullopt;
    return cell_;
}

void BoardCursor::show() {
    shown_ = true;
    if (frame_ != nullptr) frame_->setVisible(true);
}

void BoardCursor::hide() {
    shown_ = false;
    if (frame_ != nullptr) frame_->setVisible(false);
}

// Placed before it is shown, so the frame does not appear over its former cell.
void BoardCursor::moveTo(Cell cell) {
    cell_ = cell;
    place();
    show();
}

void BoardCursor::place() {
    if (frame_ != nullptr) frame_->setPosition(cellX(cell_.col), cellY(cell_.row));
}
