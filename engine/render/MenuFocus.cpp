/*
 * Moves a highlight over the buttons of one group of menus and presses them from key events.
 * handleKey serves a key at once, while follow catches up with changes in the scene; both begin by
 * dropping what has left it, and settle the focus only on a group worked out afresh from the tree.
 * scope_ and focused_ say where the focus is, highlight_ whether it shows, and remembered_ which
 * button an earlier scope had. A press spans two key events, joined by pressed_ and pressedKey_.
 */
#include "engine/render/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/FocusFrame.h"
#include "engine/render/Menu.h"
#include "engine/scene/Layer.h"

namespace engine {
namespace {

// Above anything a button holds.
constexpr int kHighlightZ = 1000;
// A step sideways counts this much more than a step the way the focus moves.
constexpr float kSidewaysWeight = 2;

// Every menu under `node`, in draw order: children below zero, the node, then the others.
void collectMenus(Node* node, std::vector<Menu*>& menus) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectMenus(children[i], menus);
    if (auto* menu = dynamic_cast<Menu*>(node)) menus.push_back(menu);
    for (; i < children.size(); ++i) collectMenus(children[i], menus);
}

Node* nearestLayer(Node* node, Node* scene) {
    for (Node* up = node->getParent(); up != nullptr; up = up->getParent()) {
        if (dynamic_cast<Layer*>(up) != nullptr) return up;
    }
    return scene;
}

bool isInside(const Node* node, const Node* ancestor) {
    for (const Node* up = node; up != nullptr; up = up->getParent()) {
        if (up == ancestor) return true;
    }
    return false;
}

bool contains(const std::vector<MenuItem*>& items, const MenuItem* item) {
    return item != nullptr && std::find(items.begin(), items.end(), item) != items.end();
}

Vec2 centreOf(const MenuItem& item) {
    const Size size = item.getContentSize();
    return item.convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

// How far `to` lies from `from` the way of `towards`, and how far to the side; nothing when it does not
// lie that way at all.
std::optional<float> distanceTowards(Vec2 from, Vec2 to, Navigation towards) {
    const Vec2 d = to - from;
    float ahead = 0;
    float aside = 0;
    switch (towards) {
        case Navigation::Up:
            ahead = d.y, aside = d.x;
            break;
        case Navigation::Down:
            ahead = -d.y, aside = d.x;
            break;
        case Navigation::Right:
            ahead = d.x, aside = d.y;
            break;
        case Navigation::Left:
            ahead = -d.x, aside = d.y;
            break;
        default:
            return std::nullopt;
    }
    // The focused button itself is 0 ahead, so it is never its own neighbour; the half unit also
    // passes over buttons that are level with it but for rounding.
    if (!(ahead > 0.5f)) return std::nullopt;
    // Going right from (100, 100), a button at (200, 130) scores 100 + 2 * 30 = 160 and one at
    // (150, 150) scores 50 + 2 * 50 = 150, so the second wins.
    return ahead + kSidewaysWeight * std::fabs(aside);
}

}  // namespace

MenuFocus::Group MenuFocus::topmostGroup(Node* scene) {
    Group group;
    if (scene == nullptr) return group;
    std::vector<Menu*> menus;
    collectMenus(scene, menus);
    // The list is in draw order, so searching from its end finds the menu on top; menus with
    // nothing to focus are passed over.
    const auto topmost = std::find_if(menus.rbegin(), menus.rend(),
                                      [](const Menu* menu) { return !menu->focusableItems().empty(); });
    if (topmost == menus.rend()) return group;
    group.scope = nearestLayer(*topmost, scene);
    // Items are gathered in draw order of their menus, which decides the first button and the
    // order of Next.
    for (const Menu* menu : menus) {
        if (!isInside(menu, group.scope)) continue;
        for (MenuItem* item : menu->focusableItems()) group.items.push_back(item);
    }
    return group;
}

bool MenuFocus::handleKey(const KeyEvent& key, Node* scene) {
    forgetWhatLeft();
    // Releases are matched against held_ before anything else, so a key taken by the menus is also
    // released to them when no menu is left.
    if (key.phase == KeyPhase::Up) return release(key, scene);
    const Navigation towards = navigationOf(key);
    if (towards == Navigation::None) return false;
    const Group group = topmostGroup(scene);
    if (group.items.empty()) return false;
    inUse_ = true;
    // A key is held once however often it repeats, because its release erases a single entry.
    if (std::none_of(held_.begin(), held_.end(), [&](const KeyEvent& held) { return sameKey(held, key); }))
        held_.push_back(key);
    // Must be read before settleOn, which shows the highlight and would make this true for the
    // very key that brings it up.
    const bool wasShown = highlight_ && group.scope == scope_ && contains(group.items, focused_.get());
    settleOn(group);
    if (!wasShown) return true;
    if (towards == Navigation::Press) {
        // Other phases of a held key are consumed without pressing again.
        if (key.phase == KeyPhase::Down) press(key);
        return true;
    }
    if (MenuItem* next = neighbourOf(group, towards)) focusOn(next);
    return true;
}

MenuItem* MenuFocus::neighbourOf(const Group& group, Navigation towards) const {
    const auto at = std::find(group.items.begin(), group.items.end(), focused_.get());
    if (at == group.items.end()) return group.items.front();
    // Wraps round: after the last of three items comes the first, and a lone item is its own next.
    if (towards == Navigation::Next)
        return std::next(at) == group.items.end() ? group.items.front() : *std::next(at);
    const Vec2 from = centreOf(**at);
    MenuItem* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (MenuItem* item : group.items) {
        const std::optional<float> distance = distanceTowards(from, centreOf(*item), towards);
        // Strictly less, so of two equally distant buttons the earlier in the group is kept; with
        // none that way the result is null and the focus stays put.
        if (distance && *distance < bestDistance) {
            bestDistance = *distance;
            best = item;
        }
    }
    return best;
}

void MenuFocus::follow(Node* scene) {
    forgetWhatLeft();
    // Only the highlight goes here; scope_ and focused_ stay, so the next key shows it on the same
    // button if that is still available.
    if (!inUse_) {
        hideHighlight();
        return;
    }
    const Group group = topmostGroup(scene);
    if (group.items.empty()) {
        // Must come before the resets, since it stores the pair they clear.
        remember();
        hideHighlight();
        scope_.reset();
        focused_.reset();
        return;
    }
    settleOn(group);
}

void MenuFocus::settleOn(const Group& group) {
    if (group.scope == scope_ && contains(group.items, focused_.get())) {
        showHighlight();
        return;
    }
    // Saves the old pair before scope_ changes. This also runs when the scope is the same but the
    // focused button was disabled or hidden; that button then fails the check below and the first
    // one is taken.
    remember();
    scope_ = group.scope;
    MenuItem* before = nullptr;
    for (const auto& [scope, item] : remembered_) {
        if (scope == group.scope) before = item.get();
    }
    focusOn(contains(group.items, before) ? before : group.items.front());
}

void MenuFocus::focusOn(MenuItem* item) {
    if (focused_ != item) {
        hideHighlight();
        focused_ = item;
    }
    showHighlight();
}

void MenuFocus::showHighlight() {
    // The parent is checked too, so a frame that was detached from the button is replaced rather
    // than taken as shown.
    if (!focused_ || (highlight_ && highlight_->getParent() == focused_.get())) return;
    hideHighlight();
    const Size size = focused_->getContentSize();
    highlight_ = createFocusFrame(size);
    if (!highlight_) return;
    highlight_->setPosition(size.width / 2, size.height / 2);
    focused_->addChild(highlight_.get(), kHighlightZ);
}

void MenuFocus::hideHighlight() {
    if (!highlight_) return;
    highlight_->removeFromParent();
    highlight_.reset();
}

void MenuFocus::press(const KeyEvent& key) {
    // One press at a time: a second press key held meanwhile does nothing, and its release does
    // not end the first press.
    if (pressed_ || !focused_) return;
    pressed_ = focused_;
    pressedKey_ = key;
    pressed_->selected();
}

bool MenuFocus::release(const KeyEvent& key, Node* scene) {
    const auto held =
        std::find_if(held_.begin(), held_.end(), [&](const KeyEvent& k) { return sameKey(k, key); });
    if (held == held_.end()) return false;
    held_.erase(held);
    if (!pressed_ || !sameKey(key, pressedKey_)) return true;
    // Moved out before the handler can run, so a call back into this object finds no press
    // pending, while the local reference keeps the button alive.
    const RefPtr<MenuItem> item = std::move(pressed_);
    pressed_.reset();
    item->unselected();
    // As a finger released elsewhere: a button a popup has covered since, or that has gone, does nothing.
    if (contains(topmostGroup(scene).items, item.get())) item->activate();
    return true;
}

void MenuFocus::remember() {
    if (!scope_ || !focused_) return;
    // Each scope has one entry, overwritten when its focus is stored again.
    for (auto& [scope, item] : remembered_) {
        if (scope == scope_) {
            item = focused_;
            return;
        }
    }
    remembered_.emplace_back(scope_, focused_);
}

void MenuFocus::forgetWhatLeft() {
    // The references keep removed nodes alive, so isRunning, not null, tells that they have left.
    // Only the scope is tested here; settleOn checks that the remembered item is still in the
    // group.
    std::erase_if(remembered_, [](const auto& entry) { return !entry.first->isRunning(); });
    if (scope_ && !scope_->isRunning()) scope_.reset();
    if (focused_ && !focused_->isRunning()) {
        hideHighlight();
        focused_.reset();
    }
    if (pressed_ && !pressed_->isRunning()) {
        // Unselected now, because the key's later release finds no pressed_ and would leave the
        // button looking pressed.
        pressed_->unselected();
        pressed_.reset();
    }
}

MenuItem* MenuFocus::focusedItem() const { return highlight_ ? focused_.get() : nullptr; }

void MenuFocus::reset() {
    inUse_ = false;
    hideHighlight();
    scope_.reset();
    focused_.reset();
    pressed_.reset();
    held_.clear();
    remembered_.clear();
}

}  // namespace engine
