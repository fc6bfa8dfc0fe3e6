// Arbitrary phone-call packet bodies through the phone-call command receiver and its call, member
// and move record readers. The receiver must log and drop malformed packets; nothing may escape.
#include "FuzzLog.h"
#include "UCP/PKT/PhoneCall.h"
#include "ZAZ/UI/Calls/APhoneCallManager.h"
#include "ZAZ/UI/Calls/NetPCM.h"
#include "ZAZ/UI/Calls/PCMemberInfo.h"
#include "ZAZ/UI/Calls/PhoneCallInfo.h"
#include "ZAZ/UI/Calls/PhoneCallMoveInfo.h"

#include <cstdint>
#include <cstring>

namespace {

volatile uint64_t g_sink;

class SinkManager : public ZAZ::UI::APhoneCallManager {
public:
    SinkManager() : APhoneCallManager(nullptr) {}
    void post(Task task) override { task(); }
    void onCallInfo(ZAZ::UI::PhoneCallInfo* r, uint32_t s) override { g_sink = g_sink + r->peerNumber.size() + s; }
    void onMemberInfo(uint64_t, ZAZ::UI::PCMemberInfo* m, uint32_t) override { g_sink = g_sink + m->name.size(); }
    void onCallMoved(ZAZ::UI::PhoneCallMoveInfo* m) override { g_sink = g_sink + m->sbc.size(); }
    void onCallStarted(uint64_t, uint32_t n) override { g_sink = g_sink + n; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    // The packet body: the 32-byte fixed part (command first), then the entries.
    if (size < 32 || size > 1 << 16) return 0;
    const uint32_t length = static_cast<uint32_t>(size + 16);
    const uint32_t type = UCP::PKT::PhoneCall::kType;
    uint8_t header[16] = {};
    std::memcpy(header, &length, 4);
    std::memcpy(header + 8, &type, 4);
    UCP::PKT::BasePacket* created = UCP::PKT::PhoneCall::create(header);
    auto packet = UCP::PKT::Ptr<UCP::PKT::PhoneCall>::adopt(static_cast<UCP::PKT::PhoneCall*>(created));
    std::memcpy(packet->data() + 16, data, size);
    static auto* manager = new SinkManager();
    ZAZ::UI::NetPCM pcm;
    pcm.setManager(manager);
    pcm.unlock();
    pcm.onPhoneCallCommand(*packet);
    return 0;
}
