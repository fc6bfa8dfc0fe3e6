#pragma once
// DP::Net::Data: a record the network hands to its user (a node's message, a stream data packet, a
// reliable-data packet). It keeps its packet and its session alive while held; its content never
// changes, so any thread may read and release it.
#include "RefObj.h"

#include <cstdint>

namespace DP::Net {

class Data : public RefObj {
public:
    // One block of a screen data packet.
    struct Block {
        uint16_t index = 0;
        uint16_t size = 0;
        const uint8_t* data = nullptr;
    };

    virtual uint32_t flags() const = 0;
    // Payload size in bytes and its first byte.
    virtual uint32_t size() const = 0;
    virtual const uint8_t* data() const = 0;
    // Places the block cursor on the first block; readBlock then walks them.
    virtual void openBlocks() = 0;
    virtual bool readBlock(Block& out) = 0;
    virtual uint32_t sid() const = 0;
    virtual uint32_t rdataType() const = 0;
};

} // namespace DP::Net
