// The native methods of the host's game-services class. Each takes the stored handler address first;
// texts are copied (a Java null becomes "") before the event moves to the main thread.

#include <jni.h>

#include <string>
#include <vector>

#include "platform/CoreMultiplayerWrapper.h"
#include "platform/HostEvent.h"
#include "platform/Jni.h"

namespace {

// Must run on the thread that made the native call, while it is still in progress: both the JNIEnv
// and the local jstring reference are tied to it.
std::string text(JNIEnv* env, jstring value) { return jni::toString(env, value).value_or(""); }

}  // namespace

extern "C" {

// The symbol follows the JNI naming scheme, package, class and method joined by underscores, so it
// has to change together with the Java side. The jclass parameter marks the Java method as static.
JNIEXPORT void JNICALL Java_com_kestrilo_core_multiplayer_CoreMultiplayerActivity_onSignInSuccessed(
    JNIEnv* env, jclass /*host*/, jlong callback, jstring playerName) {
    // The number from Java serves only as a check. The handler below is called by its own name,
    // not through that number, so a rejected value ends the event here and is not jumped to.
    if (!hostEvent::isHandler(callback, &CoreMultiplayerHandlers::onSignInSuccessed, "sign-in succeeded"))
        return;
    // The capture is evaluated here, before deliver is entered, and the closure owns the resulting
    // string. That keeps c_str() valid until the handler returns, however late it runs.
    hostEvent::deliver(
        [name = text(env, playerName)] { CoreMultiplayerHandlers::onSignInSuccessed(name.c_str()); });
}

JNIEXPORT void JNICALL Java_com_kestrilo_core_multiplayer_CoreMultiplayerActivity_onSignInFailed(
    JNIEnv* /*env*/, jclass /*host*/, jlong callback) {
    if (!hostEvent::isHandler(callback, &CoreMultiplayerHandlers::onSignInFailed, "sign-in failed")) return;
    // Nothing to copy, so the closure is empty and env stays unused.
    hostEvent::deliver([] { CoreMultiplayerHandlers::onSignInFailed(); });
}

JNIEXPORT void JNICALL Java_com_kestrilo_core_multiplayer_CoreMultiplayerActivity_onConnectedToMatch(
    JNIEnv* env, jclass /*host*/, jlong callback, jstring roomId, jstring playerId) {
    if (!hostEvent::isHandler(callback, &CoreMultiplayerHandlers::onConnectedToMatch, "connected to match"))
        return;
    // Both handler parameters are plain character pointers, so swapping room and player would
    // still compile; the order must match the handler's declaration.
    hostEvent::deliver([room = text(env, roomId), player = text(env, playerId)] {
        CoreMultiplayerHandlers::onConnectedToMatch(room.c_str(), player.c_str());
    });
}

JNIEXPORT void JNICALL Java_com_kestrilo_core_multiplayer_CoreMultiplayerActivity_onLeftMatch(
    JNIEnv* env, jclass /*host*/, jlong callback, jint statusCode, jstring roomId) {
    if (!hostEvent::isHandler(callback, &CoreMultiplayerHandlers::onLeftMatch, "left match")) return;
    // The status travels by value and needs no care, while the room name has to become an owned
    // string before this native call returns.
    hostEvent::deliver([status = static_cast<int>(statusCode), room = text(env, roomId)] {
        CoreMultiplayerHandlers::onLeftMatch(status, room.c_str());
    });
}

JNIEXPORT void JNICALL Java_com_kestrilo_core_multiplayer_CoreMultiplayerActivity_onMatchConnected(
    JNIEnv* env, jclass /*host*/, jlong callback, jint statusCode, jstring roomId) {
    if (!hostEvent::isHandler(callback, &CoreMultiplayerHandlers::onMatchConnected, "match connected"))
        return;
    // Same shape as onLeftMatch, with the status ahead of the room. The two handlers share a
    // signature, so the compiler would not notice one being named in place of the other.
    hostEvent::deliver([status = static_cast<int>(statusCode), room = text(env, roomId)] {
        CoreMultiplayerHandlers::onMatchConnected(status, room.c_str());
    });
}

JNIEXPORT void JNICALL Java_com_kestrilo_core_multiplayer_CoreMultiplayerActivity_onPlayerDeclined(
    JNIEnv* env, jclass /*host*/, jlong callback, jstring roomId, jstring player) {
    if (!hostEvent::isHandler(callback, &CoreMultiplayerHandlers::onPlayerDeclined, "player declined"))
        return;
    // The room comes first in the Java arguments and in the handler's, although the handler passes
    // only the player on to the listener.
    hostEvent::deliver([room = text(env, roomId), who = text(env, player)] {
        CoreMultiplayerHandlers::onPlayerDeclined(room.c_str(), who.c_str());
    });
}

JNIEXPORT void JNICALL Java_com_kestrilo_core_multiplayer_CoreMultiplayerActivity_onPlayerInvitedToMatch(
    JNIEnv* env, jclass /*host*/, jlong callback, jstring roomId, jstring player) {
    if (!hostEvent::isHandler(callback, &CoreMultiplayerHandlers::onPlayerInvitedToMatch, "player invited"))
        return;
    hostEvent::deliver([room = text(env, roomId), who = text(env, player)] {
        CoreMultiplayerHandlers::onPlayerInvitedToMatch(room.c_str(), who.c_str());
    });
}

JNIEXPORT void JNICALL Java_com_kestrilo_core_multiplayer_CoreMultiplayerActivity_onPlayerJoined(
    JNIEnv* env, jclass /*host*/, jlong callback, jstring roomId, jstring player) {
    if (!hostEvent::isHandler(callback, &CoreMultiplayerHandlers::onPlayerJoined, "player joined")) return;
    // The four player events differ just in the handler they name. That name appears twice, in the
    // check and in the closure, and both must be changed together when one is copied.
    hostEvent::deliver([room = text(env, roomId), who = text(env, player)] {
        CoreMultiplayerHandlers::onPlayerJoined(room.c_str(), who.c_str());
    });
}

JNIEXPORT void JNICALL Java_com_kestrilo_core_multiplayer_CoreMultiplayerActivity_onPlayerLeft(
    JNIEnv* env, jclass /*host*/, jlong callback, jstring roomId, jstring player) {
    if (!hostEvent::isHandler(callback, &CoreMultiplayerHandlers::onPlayerLeft, "player left")) return;
    hostEvent::deliver([room = text(env, roomId), who = text(env, player)] {
        CoreMultiplayerHandlers::onPlayerLeft(room.c_str(), who.c_str());
    });
}

JNIEXPORT void JNICALL Java_com_kestrilo_core_multiplayer_CoreMultiplayerActivity_onInvitationReceived(
    JNIEnv* env, jclass /*host*/, jlong callback, jstring invitationId, jstring inviter) {
    if (!hostEvent::isHandler(callback, &CoreMultiplayerHandlers::onInvitationReceived,
                              "invitation received")) {
        return;
    }
    // The invitation identifier goes before the inviter. A null inviter still yields an event,
    // with "" in its place.
    hostEvent::deliver([invitation = text(env, invitationId), from = text(env, inviter)] {
        CoreMultiplayerHandlers::onInvitationReceived(invitation.c_str(), from.c_str());
    });
}

JNIEXPORT void JNICALL Java_com_kestrilo_core_multiplayer_CoreMultiplayerActivity_onMessageReceived(
    JNIEnv* env, jclass /*host*/, jlong callback, jbyteArray message) {
    if (!hostEvent::isHandler(callback, &CoreMultiplayerHandlers::onMessageReceived, "message received"))
        return;
    std::vector<char> bytes;
    // A null array leaves the vector empty, and the event is still delivered with length 0.
    if (message != nullptr) {
        bytes.resize(static_cast<std::size_t>(env->GetArrayLength(message)));
        // GetByteArrayRegion copies into our own buffer, so there is no pinned array to release
        // afterwards. A five-byte message gives a vector of size 5 and a request for elements 0 to
        // 4.
        env->GetByteArrayRegion(message, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<jbyte*>(bytes.data()));
        // After a failed read the buffer does not hold the message, so the event is dropped. The
        // exception is dealt with before returning, as most JNI functions must not be called while
        // one is pending.
        if (jni::clearException(env, "HOST: could not read a received message")) return;
    }
    // Moving hands the buffer to the closure without a second copy. The bytes carry no terminating
    // zero, so the length has to go along; for an empty message the pointer may be null.
    hostEvent::deliver([copy = std::move(bytes)] {
        CoreMultiplayerHandlers::onMessageReceived(copy.data(), static_cast<int>(copy.size()));
    });
}

JNIEXPORT void JNICALL Java_com_kestrilo_core_multiplayer_CoreMultiplayerActivity_onShowCustomWaitingUI(
    JNIEnv* /*env*/, jclass /*host*/, jlong callback) {
    if (!hostEvent::isHandler(callback, &CoreMultiplayerHandlers::onShowCustomWaitingUI,
                              "custom waiting screen")) {
        return;
    }
    hostEvent::deliver([] { CoreMultiplayerHandlers::onShowCustomWaitingUI(); });
}

// The Java method's name differs from the handler's: onRealTimeMessageSent here leads to
// onReliableMessageSent. Searching for one name alone misses half of the path.
JNIEXPORT void JNICALL Java_com_kestrilo_core_multiplayer_CoreMultiplayerActivity_onRealTimeMessageSent(
    JNIEnv* env, jclass /*host*/, jlong callback, jint statusCode, jint tokenId, jstring recipientId) {
    if (!hostEvent::isHandler(callback, &CoreMultiplayerHandlers::onReliableMessageSent, "message sent"))
        return;
    // Status and token are both ints, so their order is not protected by the compiler: status
    // first, token second, as in the handler and the listener.
    hostEvent::deliver([status = static_cast<int>(statusCode), token = static_cast<int>(tokenId),
                        to = text(env, recipientId)] {
        CoreMultiplayerHandlers::onReliableMessageSent(status, token, to.c_str());
    });
}

}  // extern "C"
