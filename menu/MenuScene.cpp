// The main menu's room. The menu itself is not built yet; its factory says so and gives no scene, so
// whoever asks for it keeps the scene that is running.

#include "app/Scenes.h"
#include "engine/base/Log.h"

engine::Scene* createMenuScene() {
    engine::log("MENU: the main menu is not built yet");
    return nullptr;
}
