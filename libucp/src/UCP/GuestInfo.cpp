#include "UCP/GuestInfo.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"

namespace UCP {

namespace {

// True when the cursor's entry is one of the record's fields (and reads it).
bool readField(GuestInfo& g, const PKT::KVCursor& c)
{
    switch (c.id()) {
    case 4: g.guestId = c.getU64(); return true;
    case 26:
    case 31:
    case 33: c.copyString(g.textOne); return true;
    case 3:
    case 32:
    case 34: c.copyString(g.textTwo); return true;
    case 65: g.valueOne = c.getU64(); return true;
    case 66: g.valueTwo = c.getU64(); return true;
    default: return false;
    }
}

} // namespace

void GuestInfo::readListItem(PKT::KVCursor& c)
{
    for (; c.hasEntry(); c.next()) {
        if (c.entryType() == PKT::KVPacket::Group) {
            c.next();
            return;
        }
        if (readField(*this, c)) continue;
        const uint32_t id = c.id();
        if (id != 5 && id != 11) LOG_PNC("ZAZ:: Skip KV attribute %08X in guest info", c.key());
    }
}

void GuestInfo::read(const PKT::KVPacket& p)
{
    // The guest id of a GuestJoined is in its fixed part: entry 4 belongs to guest lists only.
    for (PKT::KVCursor c(p); c.hasEntry(); c.next())
        if (c.id() == 4 || !readField(*this, c)) LOG_PNC("Ignore KV Entry 0x%08X in guest info", c.key());
}

std::vector<GuestInfo> GuestInfo::readList(PKT::KVCursor& c, uint32_t trailing)
{
    std::vector<GuestInfo> out;
    if (!c.hasEntry()) return out;
    const uint32_t count = c.getU32();
    c.next();
    for (uint32_t i = 0; i < count && c.hasEntry(); ++i) {
        GuestInfo g;
        g.readListItem(c);
        if (g.guestId) out.push_back(std::move(g));
    }
    for (uint32_t i = 0; i < trailing && c.hasEntry(); ++i) c.next();
    return out;
}

} // namespace UCP
