/*
 * Keeps a button's enabled and selected flags and runs its handler on activate. Each change of a
 * flag goes through updateAppearance, a hook that does nothing in the base and that MenuItemImage
 * overrides to swap its two child pictures. Selecting and activating are separate steps, so
 * callers pair selected with unselected themselves.
 */
#include "engine/render/MenuItem.h"

namespace engine {

bool MenuItem::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling ends a press in progress; enabling again does not bring it back.
    if (!enabled) selected_ = false;
    updateAppearance();
}

void MenuItem::selected() {
    selected_ = true;
    updateAppearance();
}

void MenuItem::unselected() {
    selected_ = false;
    updateAppearance();
}

void MenuItem::activate() {
    if (!enabled_ || !handler_) return;
    const RefPtr<MenuItem> keepAlive(this);
    // A copy: the handler may replace itself or release the item's last other owner.
    const Handler handler = handler_;
    handler(this);
}

Rect MenuItem::rect() const {
    const Size size = getContentSize();
    return {0, 0, size.width, size.height};
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Handler handler) {
    return createWithSprites(Sprite::create(normalFile), Sprite::create(selectedFile), std::move(handler));
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(const std::string& normalFrame,
                                                         const std::string& selectedFrame, Handler handler) {
    return createWithSprites(Sprite::createWithSpriteFrameName(normalFrame),
                             Sprite::createWithSpriteFrameName(selectedFrame), std::move(handler));
}

MenuItemImage* MenuItemImage::createWithSprites(Sprite* normal, Sprite* selected, Handler handler) {
    return createAutoreleased<MenuItemImage>(
        [&](MenuItemImage& item) { return item.initWithSprites(normal, selected, std::move(handler)); });
}

bool MenuItemImage::initWithSprites(Sprite* normal, Sprite* selected, Handler handler) {
    // The base init comes first as it sets the centred anchor; a missing normal picture makes
    // creation fail, a missing selected one does not.
    if (!MenuItem::init() || normal == nullptr) return false;
    setHandler(std::move(handler));
    normal_ = normal;
    selected_ = selected;
    setContentSize(normal->getContentSize());
    for (Sprite* image : {normal, selected}) {
        if (image == nullptr) continue;
        // Both pictures share the bottom-left corner, so a larger selected one sticks out to the
        // top and right without changing the content size.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
        addChild(image);
    }
    updateAppearance();
    return true;
}

void MenuItemImage::updateAppearance() {
    // Here selected_ is the picture, not the base's private flag, which is read through
    // isSelected. Without that picture this is false and the normal one stays visible.
    const bool pressed = isSelected() && selected_;
    if (normal_) normal_->setVisible(!pressed);
    if (selected_) selected_->setVisible(pressed);
}

}  // namespace engine
