#pragma once
// The recording host's ad network, answering the game's interstitial requests as the desktop host
// does: a report reaches the game at the start of the next frame, through the main queue, as the
// exports post the host's events.
//
//     answerInterstitials(*host, InterstitialAnswer::Displayed);   // every later request
//     ...                                                           // the game asks for one
//     step();                                                       // the report arrives
//     reportInterstitialClosed();                                   // the player closes it
//     step();

#include "tests/support/RecordingHost.h"

namespace testsupport {

enum class InterstitialAnswer {
    Displayed,     // reported displayed; the test reports it closed
    NotDisplayed,  // reported not displayed, as the desktop's "--ads none" does
    Unreachable,   // the call fails in the host (no class, no method, a Java exception): no report
    Silent,        // the call reaches the host, which reports nothing unless the test does
};

void answerInterstitials(RecordingHost& host, InterstitialAnswer answer);

// The ad network's reports, delivered at the start of the next frame.
void reportInterstitialDisplayed(bool displayed);
void reportInterstitialClicked();
void reportInterstitialClosed();

}  // namespace testsupport
