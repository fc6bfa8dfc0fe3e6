// Arbitrary entry bytes as the entries of an event packet of every supported code, through the
// event reader and the task factory. Exceptions are the expected refusals of malformed entries.
#include "FuzzLog.h"
#include "Exception.h"
#include "UCP/PKT/EventPacket.h"
#include "ZAZ/UI/Session/EventTask.h"
#include "ZAZ/UI/Session/ResolvTask.h"

#include <cstdint>
#include <cstring>

namespace {
volatile uint64_t g_sink;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 1 || size > 1 << 16) return 0;
    const uint32_t code = 99 + data[0] % 10;
    // A received packet: the header announces the fixed part and the entries.
    const uint32_t n = static_cast<uint32_t>(size - 1);
    const uint32_t length = n + UCP::PKT::EventPacket::kMinLength;
    const uint32_t type = UCP::PKT::EventPacket::kType;
    uint8_t header[16] = {};
    std::memcpy(header, &length, 4);
    std::memcpy(header + 8, &type, 4);
    auto packet = UCP::PKT::Ptr<UCP::PKT::BasePacket>::adopt(UCP::PKT::EventPacket::create(header));
    std::memcpy(packet->data() + UCP::PKT::EventPacket::kMinLength, data + 1, n);
    auto& event = static_cast<UCP::PKT::EventPacket&>(*packet);
    event.setEventKind(code);
    try {
        ZAZ::UI::EventTask::Values v;
        if (ZAZ::UI::EventTask::read(event, v)) g_sink = g_sink + v.version + v.meetingId + v.peer;
    } catch (const Exception&) {}
    if (ZAZ::UI::ResolvTask* task = ZAZ::UI::EventTask::make(event)) task->release();
    return 0;
}
