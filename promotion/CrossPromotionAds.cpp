// The advertisements of the promoted game: the interstitial and the exit advertisement, popups whose
// content slides in from the left over a dimmed screen, and the icon button; and what the player's
// choices do. Each showing reports to the listener.

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/services/PictureCodec.h"
#include "platform/AccountConfig.h"
#include "platform/NativeUtils.h"
#include "promotion/CrossPromotionManager.h"

namespace {

// In the popup's own design pixels (a 640 by 960 layout).
constexpr int kPopupZ = 10;
constexpr engine::Vec2 kScreenCentre{320, 480};
constexpr float kSlideDistance = 640;
constexpr double kSlideSeconds = 0.5;
constexpr engine::Vec2 kExitTitle{320, 740};
constexpr engine::Vec2 kExitBanner{320, 490};
constexpr engine::Vec2 kExitQuestion{320, 255};
constexpr engine::Vec2 kExitYes{240, 200};
constexpr engine::Vec2 kExitNo{400, 200};

// The cached picture as a texture, or null (with a line) when the file no longer decodes within the
// picture limits: it is then not shown.
engine::Texture* cachedPicture(const std::string& path) {
    if (path.empty()) return nullptr;
    engine::TextureCache& textures = engine::TextureCache::shared();
    if (engine::Texture* loaded = textures.getTextureForKey(path)) return loaded;
    std::string error;
    if (!engine::PictureCodec::decodeFile(path, &error)) {
        engine::log("CROSS PROMOTION: %s cannot be shown: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    return textures.addImage(path);
}

// A button that shows the picture both at rest and pressed.
engine::MenuItemImage* pictureButton(engine::Texture* texture, engine::MenuItem::Handler handler) {
    return engine::MenuItemImage::createWithSprites(engine::Sprite::createWithTexture(texture),
                                                    engine::Sprite::createWithTexture(texture),
                                                    std::move(handler));
}

// A menu of its own at (0, 0) holding `button` at `position`.
void addButton(engine::Node* parent, engine::MenuItem* button, engine::Vec2 position, int z) {
    if (button == nullptr) return;
    button->setPosition(position);
    engine::Menu* menu = engine::Menu::create({button});
    if (menu == nullptr) return;
    menu->setPosition(0, 0);
    parent->addChild(menu, z);
}

void addFrame(engine::Node* parent, const char* frame, engine::Vec2 position, int z) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) return;
    sprite->setPosition(position);
    parent->addChild(sprite, z);
}

// The popup on `layer` at (x, y) with its dimming picture; returns the content layer, which waits off
// screen to the left until slideIn.
engine::Layer* addPopup(engine::Node* layer, float x, float y) {
    engine::Layer* popup = engine::Layer::create();
    engine::Layer* content = engine::Layer::create();
    if (layer == nullptr || popup == nullptr || content == nullptr) return nullptr;
    popup->setPosition(x, y);
    layer->addChild(popup, kPopupZ);
    if (engine::Sprite* dimming = engine::Sprite::create("semi_trans_bg.png")) {
        dimming->setPosition(kScreenCentre);
        popup->addChild(dimming, 0);
    }
    content->setPosition(-kSlideDistance, 0);
    popup->addChild(content, 1);
    return content;
}

void slideIn(engine::Layer* content) {
    content->runAction(engine::MoveBy::create(kSlideSeconds, {kSlideDistance, 0}));
}

// The popup that holds the pressed button: its menu sits in the content layer, which sits in the popup.
void removePopupOf(engine::MenuItem* sender) {
    engine::Node* menu = sender != nullptr ? sender->getParent() : nullptr;
    engine::Node* content = menu != nullptr ? menu->getParent() : nullptr;
    engine::Node* popup = content != nullptr ? content->getParent() : nullptr;
    if (popup != nullptr) popup->removeFromParentAndCleanup(true);
}

}  // namespace

void CrossPromotionManager::showInterstitialAd(engine::Node* layer, float x, float y) {
    engine::Texture* picture = isInterstitialAdReady ? cachedPicture(currentGame->intersAdPath) : nullptr;
    if (picture == nullptr || layer == nullptr) {
        if (delegate != nullptr) delegate->showCrossInterstitialAd(false);
        return;
    }
    engine::log("SHOWING MENU ADS!");
    engine::Layer* content = addPopup(layer, x, y);
    if (content != nullptr) {
        addButton(content,
                  pictureButton(picture, [this](engine::MenuItem* item) { onIntersitialAdSelected(item); }),
                  kScreenCentre, 2);
        addButton(content,
                  engine::MenuItemImage::createWithSpriteFrameNames(
                      "promotion_exit.png", "promotion_exit_selected.png",
                      [this](engine::MenuItem* item) { onAdCloseSelected(item); }),
                  kInterstitialCloseButton, 2);
        slideIn(content);
    }
    if (delegate != nullptr) delegate->showCrossInterstitialAd(true);
}

void CrossPromotionManager::showExitAd(engine::Node* layer, float x, float y) {
    engine::Texture* picture = isExitAdReady ? cachedPicture(currentGame->exitAdPath) : nullptr;
    isExitAdPromoted = picture != nullptr;
    if (engine::Layer* content = addPopup(layer, x, y)) {
        addFrame(content, "promotion_popup_bg.png", kScreenCentre, 1);
        addFrame(content, "promotion_title.png", kExitTitle, 1);
        auto onBanner = [this](engine::MenuItem* item) { onExitAdSelected(item); };
        addButton(content,
                  picture != nullptr ? pictureButton(picture, onBanner)
                                     : engine::MenuItemImage::createWithSpriteFrameNames(
                                           "promotion_banner.png", "promotion_banner.png", onBanner),
                  kExitBanner, 1);
        addFrame(content, "promotion_confirm_text.png", kExitQuestion, 1);
        addButton(content,
                  engine::MenuItemImage::createWithSpriteFrameNames(
                      "promotion_yes.png", "promotion_yes_selected.png",
                      [this](engine::MenuItem* item) { onExitYesSelected(item); }),
                  kExitYes, 2);
        addButton(content,
                  engine::MenuItemImage::createWithSpriteFrameNames(
                      "promotion_no.png", "promotion_no_selected.png",
                      [this](engine::MenuItem* item) { onExitNoSelected(item); }),
                  kExitNo, 2);
        slideIn(content);
    }
    if (delegate != nullptr) delegate->showCrossExitAd(isExitAdPromoted);
}

void CrossPromotionManager::showIconAd(engine::Node* layer, float x, float y) {
    // A second icon would leave the first on screen with nothing left to hide it.
    hideIconAd();
    engine::Texture* picture = isIconAdReady ? cachedPicture(currentGame->iconAdPath) : nullptr;
    engine::MenuItemImage* button =
        picture != nullptr && layer != nullptr
            ? pictureButton(picture, [this](engine::MenuItem* item) { onIconAdSelected(item); })
            : nullptr;
    engine::Menu* menu = button != nullptr ? engine::Menu::create({button}) : nullptr;
    if (menu == nullptr) {
        isIconAdShowing = false;
        if (delegate != nullptr) delegate->showCrossIconAd(false);
        return;
    }
    button->setPosition(x, y);
    menu->setPosition(0, 0);
    iconAdMenu = menu;
    layer->addChild(menu, kPopupZ);
    isIconAdShowing = true;
    if (delegate != nullptr) delegate->showCrossIconAd(true);
}

void CrossPromotionManager::hideIconAd() {
    if (!isIconAdShowing) return;
    if (iconAdMenu) iconAdMenu->removeFromParentAndCleanup(true);
    iconAdMenu = nullptr;
    isIconAdShowing = false;
}

void CrossPromotionManager::onIntersitialAdSelected(engine::MenuItem* sender) {
    removePopupOf(sender);
    NativeUtils::openURL(promotedUrl().c_str());
    if (delegate != nullptr) delegate->onCrossIntersitialAdSelected();
}

void CrossPromotionManager::onAdCloseSelected(engine::MenuItem* sender) {
    removePopupOf(sender);
    if (delegate != nullptr) delegate->onCrossAdCloseSelected();
}

void CrossPromotionManager::onIconAdSelected(engine::MenuItem*) {
    isIconAdShowing = false;
    if (iconAdMenu) iconAdMenu->removeFromParentAndCleanup(true);
    iconAdMenu = nullptr;
    NativeUtils::openURL(promotedUrl().c_str());
    if (delegate != nullptr) delegate->onCrossIconAdSelected();
}

void CrossPromotionManager::onExitAdSelected(engine::MenuItem*) {
    // The link follows the banner that was shown: the built-in one leads to the maker's page.
    const std::string link =
        isExitAdPromoted ? promotedUrl() : accountConfig().getString("DEVELOPER_STORE_URL", "");
    NativeUtils::openURL(link.c_str());
    if (delegate != nullptr) delegate->onCrossExitAdSelected();
    NativeUtils::exit();
}

void CrossPromotionManager::onExitYesSelected(engine::MenuItem*) {
    if (delegate != nullptr) delegate->onCrossExitYesSelected();
    NativeUtils::exit();
}

void CrossPromotionManager::onExitNoSelected(engine::MenuItem* sender) {
    removePopupOf(sender);
    if (delegate != nullptr) delegate->onCrossExitNoSelected();
}

std::string CrossPromotionManager::promotedUrl() const { return currentGame ? currentGame->androidUrl : ""; }
