// The library's load hook: the JVM that loads the game's library is the host the game talks to.

#include <jni.h>

#include <memory>

#include "platform/HostBridge.h"
#include "platform/Jni.h"
#include "platform/JniHostBackend.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    jni::setVm(vm);
    HostBridge::setBackend(std::make_shared<JniHostBackend>());
    return JNI_VERSION_1_4;
}
