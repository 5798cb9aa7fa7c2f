/*
 * Builds the jewels the board shows, from a colour, a special kind and a cell. The kind decides
 * the picture and the endless animation, if there is one; then the cell is stored, turned into a
 * resting position and the sprite placed there. A jewel comes back without a parent and in no
 * board cell, so the caller does both. The rest answers whether a touch falls on a jewel and works
 * out its resting position again after its cell changes.
 */
#include "board/Jewel.h"

#include <array>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/ReducedFlashing.h"
#include "engine/base/Log.h"
#include "engine/render/Animation.h"

namespace {

// One thunder picture serves both directions, since initJewel turns it for a column.
struct JewelPictures {
    const char* plain;
    const char* thunder;
    const char* bomb;
};

// Indexed by JEWEL_TYPE; the multicolour jewel has its own animated picture.
constexpr std::array<JewelPictures, 8> kPictures = {{
    {"jewel_red.png", "jewel_thunder_red.png", "jewel_bomb_red.png"},
    {"jewel_green.png", "jewel_thunder_green.png", "jewel_bomb_green.png"},
    {"jewel_aqua.png", "jewel_thunder_aqua.png", "jewel_bomb_aqua.png"},
    {"jewel_yellow.png", "jewel_thunder_yellow.png", "jewel_bomb_yellow.png"},
    {"jewel_violet.png", "jewel_thunder_violet.png", "jewel_bomb_violet.png"},
    {"jewel_white.png", "jewel_thunder_white.png", "jewel_bomb_white.png"},
    {"jewel_blue.png", "jewel_thunder_blue.png", "jewel_bomb_blue.png"},
    {"jewel_dark_yellow.png", "jewel_thunder_orange.png", "jewel_bomb_orange.png"},
}};

constexpr float kOverlayFrameTime = 0.05f;
constexpr int kOverlayHoldFrames = 21;
// Ten frames of 0.15 s make a cycle of 1.5 s.
constexpr float kColorFrameTime = 0.15f;
constexpr int kColorFrames = 10;

// Frames 2 to 6, the seventh held for 21 frames, then back to the first: a flash that runs for 0.3 s
// and rests for 1.05 s of every 1.35 s cycle.
std::vector<std::string> overlayFrames(const std::string& base) {
    std::vector<std::string> names;
    for (int i = 2; i <= 6; ++i) names.push_back(base + std::to_string(i) + ".png");
    for (int i = 0; i < kOverlayHoldFrames; ++i) names.push_back(base + "7.png");
    names.push_back(base + "1.png");
    return names;
}

engine::Action* loopForever(const std::vector<std::string>& frames, float delay) {
    return engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithFrameNames(frames, delay)));
}

// The overlay is a child of the jewel, so it turns, moves and goes with it. If its first frame is
// missing, the jewel simply stays without one.
void addOverlay(Jewel& jewel, const std::string& base) {
    engine::Sprite* overlay = engine::Sprite::createWithSpriteFrameName(base + "1.png");
    if (overlay == nullptr) return;
    const engine::Size size = jewel.getContentSize();
    overlay->setPosition(size.width / 2, size.height / 2);
    // The overlay flashes every 1.35 s for as long as the jewel stays.
    if (engine::isReducedFlashing()) overlay->setOpacity(engine::kDimmedOpacity);
    jewel.addChild(overlay);
    overlay->runAction(loopForever(overlayFrames(base), kOverlayFrameTime));
}

// Guards the index into kPictures, which has a row for these colours only.
bool isColour(JEWEL_TYPE type) { return type >= JEWEL_RED && type <= JEWEL_DARK_YELLOW; }

}  // namespace

Jewel* Jewel::create(const char* name) {
    return engine::createAutoreleased<Jewel>(
        [&](Jewel& jewel) { return jewel.initWithSpriteFrameName(name); });
}

// Null when a picture cannot be made or an ordinary, thunder or bomb jewel has no valid colour;
// callers must check before using the result.
Jewel* Jewel::initJewel(JEWEL_TYPE type, JEWEL_SPECIAL_TYPE special, int row, int col) {
    Jewel* jewel = nullptr;
    // Decided before the colour check because these pictures do not depend on the type, which is
    // still stored as given.
    if (special == SPECIAL_COLOR) {
        jewel = create("jewel_color_1.png");
        if (jewel == nullptr) return nullptr;
        std::vector<std::string> frames;
        // Starts at 2 because the sprite already shows frame 1, which then closes the loop.
        for (int i = 2; i <= kColorFrames; ++i) frames.push_back("jewel_color_" + std::to_string(i) + ".png");
        frames.emplace_back("jewel_color_1.png");
        jewel->runAction(loopForever(frames, kColorFrameTime));
    } else {
        if (!isColour(type)) {
            engine::log("JEWEL: colour %d cannot be special kind %d", static_cast<int>(type),
                        static_cast<int>(special));
            return nullptr;
        }
        const JewelPictures& pictures = kPictures[static_cast<std::size_t>(type)];
        switch (special) {
            case SPECIAL_THUNDER_ROW:
            case SPECIAL_THUNDER_COLUMN:
                jewel = create(pictures.thunder);
                if (jewel == nullptr) return nullptr;
                addOverlay(*jewel, "anim_jewel_thunder_");
                // A quarter turn makes the row's picture run along the column, overlay included.
                if (special == SPECIAL_THUNDER_COLUMN) jewel->setRotation(90);
                break;
            case SPECIAL_BOMB:
                jewel = create(pictures.bomb);
                if (jewel == nullptr) return nullptr;
                addOverlay(*jewel, "anim_jewel_bomb_");
                break;
            default:
                jewel = create(pictures.plain);
                if (jewel == nullptr) return nullptr;
                break;
        }
    }
    jewel->special = special;
    jewel->type = type;
    // The cell must be set before calcPosition, which reads it.
    jewel->row = row;
    jewel->col = col;
    jewel->calcPosition();
    // The bomb's picture sits a little right of and above the cell centre.
    if (special == SPECIAL_BOMB) jewel->setAnchorPoint(engine::Vec2(0.4f, 0.42f));
    jewel->setPosition(jewel->x, jewel->y);
    return jewel;
}

bool Jewel::containsTouch(const engine::Touch& touch) const {
    const engine::Size size = getContentSize();
    // The point is measured from the anchor, so the rectangle below reaches half the size to each
    // side of zero.
    const engine::Vec2 point = convertToNodeSpaceAR(touch.location);
    const engine::Rect area(-size.width / 2, -size.height / 2, size.width, size.height);
    return area.containsPoint(point);
}

// Leaving the sprite in place lets shiftJewel update the cell first and then animate the fall
// towards the new x and y.
void Jewel::calcPosition() {
    x = cellX(col);
    y = cellY(row);
}
