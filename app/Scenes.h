#pragma once
// The one way between scenes. Each factory is declared here and defined by the room the scene lives
// in, so a room that needs to start another scene includes this header, never that scene's own: the
// splash's room (app/) hands over to the menu or a game, the game (board/) moves on to the next level
// or back to the menu, the menu (menu/) starts a game.
//
// A factory gives a new engine scene holding the scene's layer, ready for Director::replaceScene, or
// null with a log line when the scene cannot be made; the caller then keeps what is running.

namespace engine {
class Scene;
}

// The splash that loads the game's pictures and sounds (app/SplashScene.cpp).
[[nodiscard]] engine::Scene* createSplashScene();

// The main menu (menu/MenuScene.cpp): the splash hands over to it, and a game goes back to it.
[[nodiscard]] engine::Scene* createMenuScene();

// A game scene of `selectedMode` at the level its saved game has reached (board/GameScene.cpp).
[[nodiscard]] engine::Scene* createGameScene();
