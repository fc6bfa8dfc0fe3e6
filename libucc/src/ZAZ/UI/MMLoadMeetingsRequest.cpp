#include "ZAZ/UI/MMLoadMeetingsRequest.h"

#include "Log/Log.h"
#include "UCP/MeetingInfo.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/UI/AMeetingsManager.h"
#include "ZAZ/UI/BasePersona.h"

#include <memory>

namespace ZAZ::UI {

std::vector<MeetingInfoFull> MMLoadMeetingsRequest::readList(const UCP::PKT::MeetingPacket& packet)
{
    std::vector<MeetingInfoFull> out;
    UCP::PKT::KVCursor c(packet);
    while (c.hasEntry()) {
        if (c.id() == 145 && c.entryType() == UCP::PKT::KVPacket::U64) {
            const uint64_t id = c.getU64();
            c.next();
            UCP::MeetingInfo wire;
            wire.read(c, true);
            out.push_back(MeetingInfoFull::fromWire(wire, id));
            continue;
        }
        LOG_PNC("ZAZ::UI skip entry 0x%08X in meetings list", c.key());
        c.nextSibling();
    }
    return out;
}

void MMLoadMeetingsRequest::onMeetingReply(const UCP::PKT::MeetingPacket& packet)
{
    auto records = std::make_shared<const std::vector<MeetingInfoFull>>(readList(packet));
    post([records](AMeetingsManager& m) { m.onMeetingsLoaded(*records); });
}

void MMLoadMeetingsRequest::fail(ErrorPtr error)
{
    LOG_PNC("ZAZ::UI MMLoadMeetingsRequest for %llu failed, code: %i, msg: %s",
            static_cast<unsigned long long>(persona()->uid()), static_cast<int>(error->code), error->text.c_str());
    post([](AMeetingsManager& m) { m.onMeetingsLoadFailed(); });
}

} // namespace ZAZ::UI
