#pragma once
// The click every button of the menu plays after its action, when sound is on.

#include "app/Globals.h"
#include "platform/NativeUtils.h"

inline void playClick() {
    if (isSoundOn) NativeUtils::playEffect("click");
}
