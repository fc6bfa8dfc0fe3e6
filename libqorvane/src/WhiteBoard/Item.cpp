/*
 * Decodes the record header and gives Item its do-nothing defaults, which concrete items override
 * where they have something to draw, write or measure.
 */
#include "WhiteBoard/Item.h"

#include "Log/Log.h"

#include <cstring>

namespace WhiteBoard {

bool RecordHeader::read(const uint8_t* data, size_t size) noexcept
{
    // On failure the fields keep their former values.
    if (!data || size < kSize) return false;
    std::memcpy(&type, data, 2);
    std::memcpy(&count, data + 2, 2);
    std::memcpy(&id, data + 4, 4);
    std::memcpy(&version, data + 8, 4);
    return true;
}

Item::Item(uint32_t type, uint32_t id, uint32_t userId) : type(type), id(id), userId(userId)
{
    LOG_MA2("Item[%p]::Item(%u, %u, %u)", static_cast<void*>(this), type, id, userId);
}

Item::~Item()
{
    LOG_MA2("Item[%p]::~Item(%u, %u, %u, %u)", static_cast<void*>(this), type, id, version, userId);
}

bool Item::addPoint(int32_t, int32_t, int32_t, int32_t, Painter*)
{
    return false;
}

void Item::draw(Painter&, const State&) {}

void Item::writePayload(ItemWriter&, const State&) const {}

void Item::readPayload(const uint8_t*, size_t) {}

uint32_t Item::distance(int32_t, int32_t) const
{
    // Large enough to lose to closer items in a nearest-item search that compares distances.
    return kFar;
}

} // namespace WhiteBoard
