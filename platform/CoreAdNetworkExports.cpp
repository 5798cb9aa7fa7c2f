// The native methods of the host's ad network class. The host names the displayed event with the
// "Diplayed" spelling; the click export completes the third handler the host is given.

#include <jni.h>

#include "platform/CoreAdNetworkWrapper.h"
#include "platform/HostEvent.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_kestrilo_vorezez_CoreAdNetwork_nativeInterstitialAdDiplayedCallback(
    JNIEnv* /*env*/, jclass /*host*/, jlong callback, jboolean displayed) {
    if (!hostEvent::isHandler(callback, &CoreAdNetworkHandlers::nativeInterstitialAdDisplayedCallback,
                              "interstitial displayed")) {
        return;
    }
    const bool flag = displayed != JNI_FALSE;
    hostEvent::deliver([flag] { CoreAdNetworkHandlers::nativeInterstitialAdDisplayedCallback(flag); });
}

JNIEXPORT void JNICALL Java_com_kestrilo_vorezez_CoreAdNetwork_nativeInterstitialAdClickedCallback(
    JNIEnv* /*env*/, jclass /*host*/, jlong callback) {
    if (!hostEvent::isHandler(callback, &CoreAdNetworkHandlers::nativeInterstitialAdClickedCallback,
                              "interstitial clicked")) {
        return;
    }
    hostEvent::deliver([] { CoreAdNetworkHandlers::nativeInterstitialAdClickedCallback(); });
}

JNIEXPORT void JNICALL Java_com_kestrilo_vorezez_CoreAdNetwork_nativeInterstitialAdClosedCallback(
    JNIEnv* /*env*/, jclass /*host*/, jlong callback) {
    if (!hostEvent::isHandler(callback, &CoreAdNetworkHandlers::nativeInterstitialAdClosedCallback,
                              "interstitial closed")) {
        return;
    }
    hostEvent::deliver([] { CoreAdNetworkHandlers::nativeInterstitialAdClosedCallback(); });
}

}  // extern "C"
