#pragma once
// WhiteBoard::Path: a stroke: start point, colour (0 = eraser), flags, and points as deltas from
// the previous point. Grows by points; its version is its point count. Received strokes are
// capped in length and their coordinates accumulate in 64 bits.
#include "WhiteBoard/Item.h"

#include <utility>
#include <vector>

namespace WhiteBoard {

class Path : public Item {
public:
    // Points a stroke may hold; longer ones are refused.
    static constexpr uint32_t kMaxPoints = 65535;

    Path(uint32_t id, uint32_t userId, int32_t x, int32_t y, uint32_t colour, uint32_t flags);

    bool addPoint(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Painter* painter) override;
    void draw(Painter& painter, const State& from) override;
    void writePayload(ItemWriter& writer, const State& state) const override;
    void readPayload(const uint8_t* data, size_t size) override;
    uint32_t distance(int32_t x, int32_t y) const override;

    bool isEraser() const noexcept { return colour == 0; }
    // The brush's reach beyond the line drawn: 3 for the pen, 12 for the eraser.
    int32_t halfWidth() const noexcept { return isEraser() ? 12 : 3; }

    int32_t x, y;
    uint32_t colour;
    uint32_t flags;
    std::vector<std::pair<int16_t, int16_t>> points;
};

} // namespace WhiteBoard
