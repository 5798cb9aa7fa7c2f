#pragma once
// Buttons of a Menu. A MenuItem is a node with a handler, an enabled flag and a selected state (a
// finger is down on it); MenuItemImage shows a normal picture, and a selected one while pressed.
// The item's content size is that of its normal picture, centred on its position.

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Handler = std::function<void(MenuItem*)>;

    bool init() override;
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] bool isSelected() const { return selected_; }

    virtual void selected();
    virtual void unselected();
    // Calls the handler (when enabled). The item stays alive for the call even if the handler removes
    // it, its menu or the whole scene.
    virtual void activate();

    // The item's rectangle in its own space.
    [[nodiscard]] Rect rect() const;
    // The name of the picture it shows at rest ("" when it has none), for dumps.
    [[nodiscard]] virtual std::string pictureName() const { return {}; }

    [[nodiscard]] const char* typeName() const override { return "MenuItem"; }

    MenuItem() = default;

protected:
    ~MenuItem() override = default;
    virtual void updateAppearance() {}

private:
    Handler handler_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage final : public MenuItem {
public:
    // Picture files (resource search path).
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Handler handler);
    // Frames of the sprite-frame cache.
    static MenuItemImage* createWithSpriteFrameNames(const std::string& normalFrame,
                                                     const std::string& selectedFrame, Handler handler);
    // Any two sprites; `selected` may be null (the normal one then stays while pressed).
    static MenuItemImage* createWithSprites(Sprite* normal, Sprite* selected, Handler handler);
    bool initWithSprites(Sprite* normal, Sprite* selected, Handler handler);

    [[nodiscard]] Sprite* getNormalImage() const { return normal_.get(); }
    [[nodiscard]] Sprite* getSelectedImage() const { return selected_.get(); }
    [[nodiscard]] std::string pictureName() const override { return normal_ ? normal_->pictureName() : ""; }

    [[nodiscard]] const char* typeName() const override { return "MenuItemImage"; }

    MenuItemImage() = default;

private:
    ~MenuItemImage() override = default;
    void updateAppearance() override;

    RefPtr<Sprite> normal_;
    RefPtr<Sprite> selected_;
};

}  // namespace engine
