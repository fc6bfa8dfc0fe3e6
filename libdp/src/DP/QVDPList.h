#pragma once
// DP::QVDPList: the stored state of a screen stream as a send list: slots holding content, in the
// order of their last update (so by data index). A slot holds a whole packet or one screen block.
// Not locked: the screen data manager holds its lock around every use.
#include "Utils/Buffer.h"

#include <cstdint>

namespace DP {

namespace Packets {
class P2PStrmData;
}

namespace QVDPList {

// The newest content of one screen block.
class ScreenBlock : public Utils::Buffer {
public:
    explicit ScreenBlock(uint32_t blockNumber) : blockNumber(blockNumber) {}
    void assign(const uint8_t* bytes, uint32_t n, uint32_t newIndex)
    {
        resize(0);
        append(bytes, n);
        index = newIndex;
    }
    const uint32_t blockNumber;
    uint32_t index = 0;
};

class Slot {
public:
    enum Kind : uint32_t { Empty, Packet, Block };

    Slot() = default;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() { clear(); }

    // Takes over one reference of the packet (releases the previous content).
    void setPacket(Packets::P2PStrmData* p);
    // Creates the block on first use.
    ScreenBlock* block(uint32_t blockNumber);
    void clear();

    uint32_t index() const;

    Kind kind = Empty;
    Packets::P2PStrmData* packet = nullptr;
    ScreenBlock* screenBlock = nullptr;
    Slot* prev = nullptr;
    Slot* next = nullptr;
    bool linked = false;
};

class List {
public:
    void append(Slot* s);
    void remove(Slot* s);
    // Moves to the end (appends when not linked).
    void touch(Slot* s)
    {
        remove(s);
        append(s);
    }
    Slot* first() const noexcept { return m_first; }
    Slot* last() const noexcept { return m_last; }
    // Called with the slot that is unlinked, before it is.
    Slot** cursor = nullptr;

private:
    Slot* m_first = nullptr;
    Slot* m_last = nullptr;
};

} // namespace QVDPList
} // namespace DP
