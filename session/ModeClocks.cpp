// The clocks of the timed modes, run by the per-frame update while play is on. Time Attack's progress
// drains while the board is idle; Arcade's seconds run down whether the board is busy or not. Both warn
// with "time_warning" as the end nears, once a second and then twice a second.

#include "app/Globals.h"
#include "app/SaturatingInt.h"
#include "platform/NativeUtils.h"
#include "session/ClockTolerance.h"
#include "session/GameSession.h"

namespace {

constexpr float kWarningPeriod = 1.0f;
constexpr float kHurriedWarningPeriod = 0.5f;
// Time Attack warns at a quarter of the target, and hurries at an eighth.
constexpr double kDrainWarningShare = 0.25;
constexpr double kDrainHurryShare = 0.125;
// Arcade warns under 10 seconds left, and hurries under 5.
constexpr float kCountdownWarningTime = 10;
constexpr float kCountdownHurryTime = 5;

}  // namespace

bool GameSession::runClock(float dt) {
    switch (mode.clock) {
        case ModeClock::Drain:
            return drainProgress(dt);
        case ModeClock::Countdown:
            return countDown(dt);
        case ModeClock::None:
            break;
    }
    return true;
}

bool GameSession::drainProgress(float dt) {
    if (board_.isBoardBusy()) return true;
    timeAttackElapsed += dt;
    // Whole points only: a step drains what the time gathered is worth and drops the fraction left.
    const int drained = saturatingTrunc(static_cast<double>(timeAttackElapsed) * timeAttackDrainRate);
    if (drained <= 0) return true;
    const float covered = timeAttackElapsed;
    timeAttackElapsed = 0;
    levelScore = saturatingSub(levelScore, drained);
    updateProgressBar();
    if (levelScore <= 0) {
        gameOver();
        return false;
    }
    if (levelScore <= kDrainWarningShare * targetScore) {
        // The warning counts the seconds this step drained for, so that it keeps its once-a-second
        // rhythm at the low levels too, whose steps come only every few frames.
        countTimeWarning(
            covered, levelScore <= kDrainHurryShare * targetScore ? kHurriedWarningPeriod : kWarningPeriod);
    }
    return true;
}

bool GameSession::countDown(float dt) {
    arcadeTimeLeft -= dt;
    if (arcadeTimeLeft <= kClockTolerance) {
        arcadeTimeLeft = 0;
        updateProgressBar();
        // A move still running ends the game when it settles (or on the first idle frame after).
        if (!board_.isBoardBusy()) gameOver();
        return false;
    }
    if (arcadeTimeLeft < kCountdownWarningTime) {
        countTimeWarning(dt, arcadeTimeLeft < kCountdownHurryTime ? kHurriedWarningPeriod : kWarningPeriod);
    }
    updateProgressBar();
    return true;
}

void GameSession::countTimeWarning(float seconds, float period) {
    warningElapsed += seconds;
    if (!hasReached(warningElapsed, period)) return;
    warningElapsed = 0;
    if (isSoundOn) NativeUtils::playEffect("time_warning");
}
