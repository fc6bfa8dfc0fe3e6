// Arbitrary OK-packet bodies through the phone-number manager's and the number lookup's reply
// readers. A malformed entry may only throw the cursor's exception, which the requests catch.
#include "FuzzLog.h"
#include "FuzzPackets.h"
#include "Exception.h"
#include "UCP/PKT/Ok.h"
#include "ZAZ/UI/Numbers/PNMRequest.h"
#include "ZAZ/UI/Numbers/UCCNLRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    auto packet = FuzzSupport::packetOf<UCP::PKT::Ok>(data, size);
    if (!packet) return 0;
    try {
        ZAZ::UI::PNMRequest::Reply reply;
        ZAZ::UI::PNMRequest::readReply(*packet, reply);
    } catch (const Exception&) {}
    try {
        ZAZ::UI::UCCNLRequest::Result result;
        ZAZ::UI::UCCNLRequest::readReply(*packet, result);
    } catch (const Exception&) {}
    return 0;
}
