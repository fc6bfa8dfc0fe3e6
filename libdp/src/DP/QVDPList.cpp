#include "DP/QVDPList.h"

#include "DP/Packets/P2PPackets.h"

namespace DP::QVDPList {

void Slot::setPacket(Packets::P2PStrmData* p)
{
    Packets::P2PStrmData* old = packet;
    packet = p;
    kind = Packet;
    if (old) old->release();
}

ScreenBlock* Slot::block(uint32_t blockNumber)
{
    if (!screenBlock) screenBlock = new ScreenBlock(blockNumber);
    kind = Block;
    return screenBlock;
}

void Slot::clear()
{
    if (packet) packet->release();
    packet = nullptr;
    delete screenBlock;
    screenBlock = nullptr;
    kind = Empty;
}

uint32_t Slot::index() const
{
    if (kind == Packet && packet) return packet->index();
    if (kind == Block && screenBlock) return screenBlock->index;
    return 0;
}

void List::append(Slot* s)
{
    if (s->linked) return;
    s->prev = m_last;
    s->next = nullptr;
    if (m_last)
        m_last->next = s;
    else
        m_first = s;
    m_last = s;
    s->linked = true;
}

void List::remove(Slot* s)
{
    if (!s->linked) return;
    if (cursor && *cursor == s) *cursor = s->prev;
    if (s->prev)
        s->prev->next = s->next;
    else
        m_first = s->next;
    if (s->next)
        s->next->prev = s->prev;
    else
        m_last = s->prev;
    s->prev = s->next = nullptr;
    s->linked = false;
}

} // namespace DP::QVDPList
