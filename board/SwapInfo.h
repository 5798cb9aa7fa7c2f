#pragma once
// One possible swap between two neighbouring cells: x holds the row and y the column of each cell.

#include "board/model/BoardModel.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class SwapInfo final : public engine::Ref {
public:
    static SwapInfo* create(int row1, int col1, int row2, int col2) {
        return engine::createAutoreleased<SwapInfo>([&](SwapInfo& info) {
            info.first = engine::Vec2(static_cast<float>(row1), static_cast<float>(col1));
            info.second = engine::Vec2(static_cast<float>(row2), static_cast<float>(col2));
            return true;
        });
    }

    // The same two cells, in either order.
    [[nodiscard]] bool isSameSwap(const SwapInfo& other) const {
        return (first == other.first && second == other.second) ||
               (first == other.second && second == other.first);
    }

    [[nodiscard]] Cell firstCell() const { return {static_cast<int>(first.x), static_cast<int>(first.y)}; }
    [[nodiscard]] Cell secondCell() const { return {static_cast<int>(second.x), static_cast<int>(second.y)}; }

    engine::Vec2 first;
    engine::Vec2 second;
};
