// Arbitrary call-history packets through the page-reply and pushed-call readers. A malformed
// record may only throw the cursor's exception, which the request and the listener catch.
#include "FuzzLog.h"
#include "FuzzPackets.h"
#include "Exception.h"
#include "UCP/PKT/CallMessage.h"
#include "ZAZ/UI/Calls/RecentCallsTask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    auto packet = FuzzSupport::packetOf<UCP::PKT::CallMessage>(data, size);
    if (!packet) return 0;
    try {
        auto task = RefObj::Ptr<ZAZ::UI::RecentCallsTask>::adopt(new ZAZ::UI::RecentCallsTask());
        task->readResponse(packet.get());
    } catch (const Exception&) {}
    try {
        auto task = RefObj::Ptr<ZAZ::UI::RecentCallsTask>::adopt(new ZAZ::UI::RecentCallsTask());
        task->readPacket(packet.get());
    } catch (const Exception&) {}
    return 0;
}
