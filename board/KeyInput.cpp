// Keys and gamepads on the board. The cursor moves over the cells; selecting taps the cell under it,
// and a move with a jewel selected taps its neighbour that way, so both go through the touch's own
// path (beginTouch): the rules, the sounds, the timings and what a tap does while the board is busy,
// dealing or paused (nothing) are the touch's. A key held down repeats, moving the cursor, but a key
// whose press swapped never swaps again until it is released. P and the pad's Start pause, as the pause
// button does; so does the window losing focus.

#include "board/GameScene.h"

void GameScene::onKey(const engine::KeyEvent& key) {
    if (key.phase == engine::KeyPhase::Up) {
        if (swappingKey_ && engine::sameKey(*swappingKey_, key)) swappingKey_.reset();
        return;
    }
    const BoardKeyMeaning meaning = boardKeyOf(key);
    switch (meaning.key) {
        case BoardKey::Move:
            moveWithKey(key, meaning.direction);
            break;
        case BoardKey::Select:
            if (key.phase == engine::KeyPhase::Down) selectWithKey();
            break;
        case BoardKey::Pause:
            if (key.phase == engine::KeyPhase::Down) onPauseSelected();
            break;
        case BoardKey::None:
            break;
    }
}

void GameScene::moveWithKey(const engine::KeyEvent& key, Direction direction) {
    if (boardLayer == nullptr || !session_.mayTouchBoard() || isBusy) return;
    if (swappingKey_ && engine::sameKey(*swappingKey_, key)) return;
    if (selectedJewel != nullptr) {
        if (key.phase == engine::KeyPhase::Repeat) return;
        const Cell target = stepFrom(selectedJewel->cell(), direction);
        if (!isInsideBoard(target)) return;
        if (jewelAt(target) != nullptr) cursor.moveTo(target);
        tapCell(target);
        if (isBusy) swappingKey_ = key;
        return;
    }
    if (!cursor.isShown()) {
        cursor.show();
        return;
    }
    const Cell next = stepFrom(cursor.cell(), direction);
    if (isInsideBoard(next)) cursor.moveTo(next);
}

void GameScene::selectWithKey() {
    if (boardLayer == nullptr) return;
    if (session_.mayTouchBoard() && !isBusy) cursor.show();
    tapCell(cursor.cell());
}

void GameScene::onFocusLost() { onPauseSelected(); }
