// Arbitrary OK-packet bodies through the readers of every service API request type. A malformed
// entry may only throw the cursor's exception, which the request turns into its failure.
#include "FuzzLog.h"
#include "FuzzPackets.h"
#include "Exception.h"
#include "UCP/PKT/Ok.h"
#include "ZAZ/UI/Session/APICalls.h"
#include "ZAZ/UI/Numbers/PNMGetAvailableNumbers.h"

namespace {

template <class Data>
void readAs(const UCP::PKT::KVPacket& packet)
{
    try {
        Data data;
        data.read(packet);
    } catch (const Exception&) {}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    auto packet = FuzzSupport::packetOf<UCP::PKT::Ok>(data, size);
    if (!packet) return 0;
    readAs<ZAZ::UI::APIGetInviteInfo>(*packet);
    readAs<ZAZ::UI::APILookupUser>(*packet);
    readAs<ZAZ::UI::APIWalletLoad>(*packet);
    readAs<ZAZ::UI::APIWalletTopUp>(*packet);
    readAs<ZAZ::UI::APICreditCardAdd>(*packet);
    readAs<ZAZ::UI::PNMGetAvailableNumbers>(*packet);
    return 0;
}
