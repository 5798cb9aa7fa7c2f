#pragma once
// The few device services the game asks of its own host activity, and the sound helpers that play
// sounds by base name ("click" plays click.ogg). The sound helpers live in app/; the host calls in
// platform/. All are static and report no errors.

class NativeUtils final {
public:
    // Sound helpers. Callers check isSoundOn / isMusicOn first; these do not.
    static unsigned int playEffect(const char* name);
    static void stopEffect(int id);
    static void playMusic(const char* name);
    static void preloadEffect(const char* name);
    static void preloadBackgroundMusic(const char* name);

    // Host calls on the activity class kActivityClass.
    static void exit();
    static void openURL(const char* url);
    static void vibrate();
    static void confirmExit();
    [[nodiscard]] static bool checkInstalled(const char* package);

    static constexpr const char* kActivityClass = "com/kestrilo/game/glintmere/Glintmere";
};
