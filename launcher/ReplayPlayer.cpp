/*
 * Feeds a recording's entries to the game in step with the director's frame count. next_ marks the
 * first entry not yet given and only moves forward, so beforeFrame has to run ahead of each step,
 * while finished() tells the caller when to stop.
 */
#include "launcher/ReplayPlayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace launcher {

void ReplayPlayer::beforeFrame(FrameDriver& frames) {
    // With 92 frames stepped, the coming one is 93 and its entries are given now; several for one
    // frame go in the file's order.
    const std::uint64_t coming = engine::Director::shared().getFrameCount() + 1;
    while (next_ < replay_.entries.size() && replay_.entries[next_].frame <= coming) {
        apply(replay_.entries[next_].event, frames);
        ++next_;
    }
}

bool ReplayPlayer::finished() const {
    if (next_ < replay_.entries.size()) return false;
    const engine::Director& director = engine::Director::shared();
    // Without an end line the playback stops at the last entry's frame, or at 0 when there are no
    // entries.
    const std::uint64_t last =
        replay_.endFrame.value_or(replay_.entries.empty() ? 0 : replay_.entries.back().frame);
    return director.getFrameCount() >= last || !director.isAnimating();
}

void ReplayPlayer::apply(const ReplayEvent& event, FrameDriver& frames) {
    engine::Director& director = engine::Director::shared();
    if (const auto* touch = std::get_if<replay::Touch>(&event)) {
        director.queueTouch(touch->phase, touch->id, touch->point);
    } else if (const auto* key = std::get_if<engine::KeyEvent>(&event)) {
        director.queueKey(*key);
    } else if (std::holds_alternative<replay::Back>(event)) {
        director.queueBackKey();
    } else if (const auto* focus = std::get_if<replay::Focus>(&event)) {
        commands_.changeFocus(focus->gained);
    } else if (const auto* start = std::get_if<command::StartGame>(&event)) {
        commands_.startGame(start->mode);
    } else if (const auto* board = std::get_if<command::SetBoard>(&event)) {
        // A command that fails is logged and the playback goes on.
        if (auto problem = commands_.setBoard(*board, frames))
            engine::log("REPLAY: set-board: %s", problem->c_str());
    } else if (const auto* setting = std::get_if<command::Set>(&event)) {
        if (!commands_.writeSetting(*setting))
            engine::log("REPLAY: set: the settings store could not be written");
    }
}

}  // namespace launcher
