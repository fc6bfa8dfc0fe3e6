// Arbitrary entry bytes through the resolve reply's user and chat readers, walked as a reply's
// top level is. Exceptions are the expected refusals of malformed entries; anything else (a crash,
// a read past the bytes, a loop that does not advance) is a fault.
#include "FuzzLog.h"
#include "Exception.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/UI/Session/UCPResolveRequest.h"

#include <cstdint>

namespace {
volatile uint64_t g_sink;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size > 1 << 16) return 0;
    try {
        UCP::PKT::KVCursor c(data, static_cast<uint32_t>(size));
        while (c.hasEntry()) {
            const uint32_t before = c.bytesLeft();
            if (c.key() >= 0x1000000 && c.id() == 22) {
                auto chat = ZAZ::UI::UCPResolveRequest::readChat(c, 1, nullptr);
                if (chat) g_sink = g_sink + chat->entry.members.size() + chat->entry.hubId;
            } else if (c.key() >= 0x1000000 && c.id() == 65) {
                g_sink = g_sink + ZAZ::UI::UCPResolveRequest::readUser(c).uid;
            } else {
                c.next();
            }
            if (c.bytesLeft() >= before) __builtin_trap();
        }
    } catch (const Exception&) {}
    return 0;
}
