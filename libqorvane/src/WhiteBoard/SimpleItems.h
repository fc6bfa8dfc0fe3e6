#pragma once
// The whiteboard's fixed-size items: an undo request, a clear and a pointer arrow.
#include "WhiteBoard/Arrow.h"
#include "WhiteBoard/Item.h"
#include "WhiteBoard/ItemWriter.h"

#include <memory>
#include <vector>

namespace WhiteBoard {

class UndoItem : public Item {
public:
    UndoItem(uint32_t id, uint32_t userId, uint32_t undoneId, uint32_t undoneVersion)
        : Item(Undo, id, userId), undoneId(undoneId), undoneVersion(undoneVersion)
    {}
    void writePayload(ItemWriter& w, const State&) const override
    {
        w.putU32(undoneId);
        w.putU32(undoneVersion);
    }
    uint32_t undoneId, undoneVersion;
};

class Clear : public Item {
public:
    Clear(uint32_t id, uint32_t userId) : Item(ClearType, id, userId) {}
    bool isGlobal = false;
    // The arrows the clear took away; an undo of the clear gives them back.
    std::vector<std::unique_ptr<WhiteBoard::Arrow>> arrows;
};

class ArrowItem : public Item {
public:
    ArrowItem(uint32_t id, uint32_t userId) : Item(Arrow, id, userId) {}
    void writePayload(ItemWriter& w, const State&) const override
    {
        w.putI32(x);
        w.putI32(y);
        w.putU32(colour);
    }
    int32_t x = -1000, y = -1000;
    uint32_t colour = 0;
};

} // namespace WhiteBoard
