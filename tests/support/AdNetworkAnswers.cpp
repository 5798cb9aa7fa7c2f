/*
 * Scripts how the recording host answers an interstitial request: the result the call itself
 * returns, and a reaction that may send a report back. Reports are posted to the main queue
 * instead of being run inside the call, so the requesting code has returned before its callback
 * arrives. A test can use the same report functions directly for events the answer leaves out,
 * such as the close.
 */
#include "tests/support/AdNetworkAnswers.h"

#include <variant>

#include "engine/base/MainQueue.h"
#include "platform/CoreAdNetworkWrapper.h"

namespace testsupport {

void answerInterstitials(RecordingHost& host, InterstitialAnswer answer) {
    const char* network = CoreAdNetworkWrapper::kAdNetworkClass;
    // An empty variant stands for a call that failed, HostVoid for a void method that completed;
    // Silent therefore still counts as a successful call.
    host.answer(
        network, "showInterstitialAd", "()V",
        answer == InterstitialAnswer::Unreachable ? HostResult{std::monostate{}} : HostResult{HostVoid{}});
    switch (answer) {
        case InterstitialAnswer::Displayed:
            host.react("showInterstitialAd", [] { reportInterstitialDisplayed(true); });
            break;
        case InterstitialAnswer::NotDisplayed:
            host.react("showInterstitialAd", [] { reportInterstitialDisplayed(false); });
            break;
        case InterstitialAnswer::Unreachable:
        case InterstitialAnswer::Silent:
            host.react("showInterstitialAd", {});
            break;
    }
}

void reportInterstitialDisplayed(bool displayed) {
    // Captured by value, because the lambda runs after this function has returned.
    engine::MainQueue::post(
        [displayed] { CoreAdNetworkHandlers::nativeInterstitialAdDisplayedCallback(displayed); });
}

void reportInterstitialClicked() {
    engine::MainQueue::post([] { CoreAdNetworkHandlers::nativeInterstitialAdClickedCallback(); });
}

void reportInterstitialClosed() {
    engine::MainQueue::post([] { CoreAdNetworkHandlers::nativeInterstitialAdClosedCallback(); });
}

}  // namespace testsupport
