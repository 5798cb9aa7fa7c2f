// The host calls of NativeUtils; the sound helpers are in app/.

#include "platform/NativeUtils.h"

#include "platform/HostBridge.h"

// The first argument is the name of the Java method as the host declares it, so a wrong name still
// compiles and shows up only as a failed lookup at run time.
void NativeUtils::exit() { HostBridge::jniCommonVoidCall("exit", kActivityClass); }

void NativeUtils::openURL(const char* url) { HostBridge::jniCommonVoidCall("openURL", kActivityClass, url); }

void NativeUtils::vibrate() { HostBridge::jniCommonVoidCall("vibrate", kActivityClass); }

void NativeUtils::confirmExit() { HostBridge::jniCommonVoidCall("confirmExit", kActivityClass); }

bool NativeUtils::checkInstalled(const char* package) {
    return HostBridge::jniCommonBoolCall("checkInstalled", kActivityClass, package);
}
