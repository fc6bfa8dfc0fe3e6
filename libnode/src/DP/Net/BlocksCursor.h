#pragma once
// DP::Net::BlocksCursor: the walk over the blocks of a received BLOCKS packet as a DP::Net::Data hands them
// out: open on the packet, then read until it answers false. Never reads past the packet; one
// thread at a time.
#include "DP/Net/Data.h"
#include "DP/QVBlocks.h"

namespace DP::Net {

class BlocksCursor {
public:
    void open(const Packets::P2PStrmData& packet) { m_onBlock = m_reader.begin(packet); }
    bool read(Data::Block& out)
    {
        if (!m_onBlock) return false;
        out.index = m_reader.blockNumber();
        out.size = m_reader.size();
        out.data = m_reader.bytes();
        m_onBlock = m_reader.next();
        return true;
    }

private:
    QVBlocks::Reader m_reader;
    bool m_onBlock = false;
};

} // namespace DP::Net
