#pragma once
// The main menu's layer: the title, the four mode buttons and the bottom row (music, sound,
// achievements, leaderboards, help, more games), the back key with the rate request and the exit
// advertisement, and the popups it opens. A new MenuScene is made every time the menu is shown; nothing
// of an earlier one survives. Every button of the main menu does nothing at all while a popup or the
// exit advertisement is open; the popups' own buttons work then. The operations by file:
//   menu/MenuScene.cpp          creation: the set-up steps in order, the screen and its entrances, the
//                               reveal of the bottom row and the sign-in, playGame
//   menu/MenuButtons.cpp        the main menu's buttons, the music and sound toggles, the Endless start
//   menu/MenuBackKey.cpp        the back key and the rate rule, the cross-promotion's reports
//   menu/ContinuePopup.cpp      the continue or new-game popup and the new-game confirmation
//   menu/RateAndHelpPopups.cpp  the rate request and the help pages
//   menu/MenuPopups.cpp         what every popup shares: opening over a dimmed menu, closing
//   menu/MenuSceneScript.cpp    the state dump and the launcher's built-in player

#include <array>
#include <nlohmann/json_fwd.hpp>

#include "app/ScriptableScene.h"
#include "engine/scene/Layer.h"
#include "promotion/CrossPromotionDelegate.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemImage;
class Scene;
}  // namespace engine

// The popup of the menu's own that is open, if any (the exit advertisement is the manager's).
enum class MenuPopup { None, Continue, NewGame, Rate, Help };

class MenuScene final : public engine::Layer, public CrossPromotionDelegate, public ScriptableScene {
public:
    [[nodiscard]] static engine::Scene* scene();
    [[nodiscard]] static MenuScene* create();
    bool init() override;

    // A game of selectedMode on a background drawn anew; the menu stays when none can be made.
    void playGame();

    // --- the main menu's buttons (menu/MenuButtons.cpp) ---
    void onMenuClassicPressed();
    void onMenuArcadePressed();
    void onMenuTimeAttackPressed();
    void onMenuEndlessPressed();
    void onMenuMusicOn();
    void onMenuMusicOff();
    void onMenuSoundOn();
    void onMenuSoundOff();
    void onMenuAchievementPressed();
    void onMenuLeaderboardPressed();
    void onMenuHelpPressed();
    void onMenuMorePressed();
    // The end of a bottom-row button's reveal: it shows; the first of the run asks for the sign-in.
    void onVisibleMenuItem(engine::Node* node);

    // --- the back key and the cross-promotion (menu/MenuBackKey.cpp) ---
    void onBackKey() override;
    void showCrossExitAd(bool usesPromotedPicture) override;
    void showCrossIconAd(bool shown) override;
    void onCrossIconAdSelected() override;
    void onCrossExitAdSelected() override;
    void onCrossExitYesSelected() override;
    void onCrossExitNoSelected() override;

    // --- the continue or new-game popup (menu/ContinuePopup.cpp) ---
    void showConfirmPopup();
    void onMenuPopupContinuePressed();
    void onMenuPopupNewGamePressed();
    void onMenuPopupBackPressed();
    void onMenuPopupOKPressed();
    void onMenuPopupCancelPresses();

    // --- the rate request and the help pages (menu/RateAndHelpPopups.cpp) ---
    void showRatePopup();
    void onMenuRateOkPressed();
    void onMenuRateCancelPressed();
    void showHelpPopup();
    void onMenuHelpNextPressed();
    void onMenuHelpExitPressed();

    // --- the launcher (menu/MenuSceneScript.cpp) ---
    [[nodiscard]] const char* sceneName() const override { return "MenuScene"; }
    void addToStateDump(nlohmann::json& dump) const override;
    // The built-in player starts a game of selectedMode: it taps the mode's button once it has
    // arrived, Continue (or New game) in the popup, and closes any other popup.
    [[nodiscard]] bool autoplayFrame() override;

    [[nodiscard]] const char* typeName() const override { return "MenuScene"; }

    // --- what tests and the launcher read ---
    [[nodiscard]] bool popupShowing() const { return isPopupShowing; }
    [[nodiscard]] bool exitAdShowing() const { return isExitAdShowing; }
    [[nodiscard]] MenuPopup shownPopup() const { return popup; }
    [[nodiscard]] engine::Layer* getPopupLayer() const { return popupLayer; }
    [[nodiscard]] int getHelpPage() const { return helpPage; }
    [[nodiscard]] engine::MenuItemImage* getSoundOnItem() const { return soundOnItem; }
    [[nodiscard]] engine::MenuItemImage* getSoundOffItem() const { return soundOffItem; }
    [[nodiscard]] engine::MenuItemImage* getMusicOnItem() const { return musicOnItem; }
    [[nodiscard]] engine::MenuItemImage* getMusicOffItem() const { return musicOffItem; }
    // The mode button of MODE_CLASSIC .. MODE_ENDLESS; null for any other number.
    [[nodiscard]] engine::MenuItemImage* modeButton(int mode) const;
    // The continue popup's Continue and New game buttons while that popup is open; null otherwise.
    [[nodiscard]] engine::MenuItemImage* getContinueItem() const { return continueItem; }
    [[nodiscard]] engine::MenuItemImage* getNewGameItem() const { return newGameItem; }

    MenuScene() = default;

private:
    ~MenuScene() override;

    using Handler = void (MenuScene::*)();

    // The set-up's steps and the screen (menu/MenuScene.cpp).
    void addBackgroundAndTitle();
    void addModeButtons(engine::Menu& menu);
    void addBottomRow(engine::Menu& menu);
    void submitBestScores();
    // A button of two frames at `position` in `menu`, calling `handler` when released.
    engine::MenuItemImage* addButton(engine::Menu& menu, const char* normalFrame, const char* selectedFrame,
                                     engine::Vec2 position, Handler handler);
    // Hidden now, shown 1.2 s from now through onVisibleMenuItem.
    void reveal(engine::MenuItem* item);

    // A mode button: selectedMode, then the mode's own start (menu/MenuButtons.cpp).
    void onModePressed(int mode);

    // Every popup (menu/MenuPopups.cpp). beginPopup makes popupLayer with the dimming picture at z 0
    // and returns its content layer (z 1); showPopup adds popupLayer to the menu at z 10; closePopup
    // takes it away again. scaleIn is the entrance of the continue and help popups.
    engine::Layer* beginPopup(MenuPopup kind);
    void showPopup();
    void closePopup();
    static void scaleIn(engine::Node& content);
    // A menu at (0, 0) of `content`, at z 2, holding the buttons the caller adds.
    engine::Menu* addPopupMenu(engine::Layer& content);

    // The back key's rate rule (menu/MenuBackKey.cpp): true when it opened the rate request.
    bool countBackPressOrAskToRate();

    // The main menu's fields, as the design lists them. The items and the popup layer do not own:
    // the button menu holds the items, the menu's children the popup layer.
    engine::MenuItemImage* soundOnItem = nullptr;
    engine::MenuItemImage* soundOffItem = nullptr;
    engine::MenuItemImage* musicOnItem = nullptr;
    engine::MenuItemImage* musicOffItem = nullptr;
    engine::Layer* popupLayer = nullptr;
    bool isPopupShowing = false;
    bool isExitAdShowing = false;
    int helpPage = 0;

    // Beside them: which popup is open, the continue popup's Continue and New game buttons while it is,
    // and the mode buttons.
    MenuPopup popup = MenuPopup::None;
    engine::MenuItemImage* continueItem = nullptr;
    engine::MenuItemImage* newGameItem = nullptr;
    std::array<engine::MenuItemImage*, 4> modeButtons{};
};
