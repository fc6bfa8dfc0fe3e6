#pragma once
// WhiteBoard::Item: one thing drawn on the shared whiteboard (a stroke, a pointer arrow, a clear,
// an undo request), numbered per author, grown in versions. Items are shared by the histories and
// the painter, each holding a reference; the painter's lock guards them.
#include "RefObj.h"

#include <cstddef>
#include <cstdint>

namespace WhiteBoard {

class ItemWriter;
class Painter;

// How much of one user's item list a receiver has: items ordered by (id, version).
struct State {
    uint32_t id = 0;
    uint32_t version = 0;
    bool operator==(const State&) const = default;
};

// The 12-byte record header: type, count, item id, version after the record.
struct RecordHeader {
    static constexpr size_t kSize = 12;
    uint16_t type = 0;
    uint16_t count = 0;
    uint32_t id = 0;
    uint32_t version = 0;

    // False for fewer than 12 bytes.
    [[nodiscard]] bool read(const uint8_t* data, size_t size) noexcept;
};

class Item : public RefObj {
public:
    enum Type : uint32_t { Undo = 1, PathType = 2, ClearType = 3, Arrow = 4 };
    static constexpr uint32_t kFar = 1000000000;

    Item(uint32_t type, uint32_t id, uint32_t userId);
    ~Item() override;

    // Grows the item by a segment, drawn at once when a painter is given.
    virtual bool addPoint(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Painter* painter);
    // Draws what lies past the state `from` (the painter lifts the arrows it would cover).
    virtual void draw(Painter& painter, const State& from);
    virtual void writePayload(ItemWriter& writer, const State& state) const;
    // Applies a received record (header and payload); throws Exception on a malformed one.
    virtual void readPayload(const uint8_t* data, size_t size);
    virtual uint32_t distance(int32_t x, int32_t y) const;

    const uint32_t type;
    const uint32_t id;
    uint32_t version = 0;
    const uint32_t userId;
    bool visible = true;
};

} // namespace WhiteBoard
