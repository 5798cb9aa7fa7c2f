#pragma once
// A jewel on the board: a sprite with its cell, its resting position and what it is.

#include "board/model/BoardModel.h"
#include "board/model/JewelTypes.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Touch.h"

class Jewel final : public engine::Sprite {
public:
    // A jewel showing the frame `name` of the sprite-frame cache; autoreleased, not yet on any parent.
    static Jewel* create(const char* name);
    // A jewel of that colour and kind, with its pictures and overlay animation, placed at its cell.
    static Jewel* initJewel(JEWEL_TYPE type, JEWEL_SPECIAL_TYPE special, int row, int col);

    // The picture's size centred on the jewel's position (in its own space, so rotation and scale
    // count), edges included.
    [[nodiscard]] bool containsTouch(const engine::Touch& touch) const;
    // x and y from row and col; the sprite stays where it is.
    void calcPosition();

    // The cell the jewel belongs to, and what it is as the board model sees it.
    [[nodiscard]] Cell cell() const { return {row, col}; }
    [[nodiscard]] BoardCell kind() const { return {false, type, special}; }

    [[nodiscard]] const char* typeName() const override { return "Jewel"; }

    int row = 0;
    int col = 0;
    float x = 0;
    float y = 0;
    JEWEL_TYPE type = JEWEL_RED;
    JEWEL_SPECIAL_TYPE special = SPECIAL_NONE;

    Jewel() = default;

private:
    ~Jewel() override = default;
};
