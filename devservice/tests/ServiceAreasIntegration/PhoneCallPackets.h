#pragma once
// Phone-call packets of a raw chat client: a request with its call id and body, the next
// phone-call packet a session got, and the media line of a call's record.
#include "AreaTestSupport.h"

#include <string>

namespace AreaTest {

constexpr uint32_t kPhoneCall = 40;

inline std::string phoneCall(uint32_t rid, uint16_t command, uint64_t callId, const Body& body = {})
{
    Request r(kPhoneCall, 32, command);
    r.at(24, le64(callId));
    r.body = body;
    return r.bytes(rid);
}

// The next phone-call packet of a session: its command, call id and value.
struct Cmd {
    uint16_t command = 0;
    uint64_t callId = 0, value = 0;
    std::string bytes;
};

inline Cmd next(ChatClient& c)
{
    auto p = c.take(kPhoneCall);
    EXPECT_TRUE(p);
    if (!p) return {};
    return Cmd{static_cast<uint16_t>(get32(*p, 16)), get64(*p, 24), get64(*p, 32), *p};
}

// The media line of a call's record (INFO).
struct Line {
    std::string sbc, did, ac, key;
    std::string dialString() const { return did + "_" + ac; }
};

inline Line lineOf(const Cmd& info)
{
    const auto es = entries(info.bytes, 48);
    return Line{str(find(es, 136)), str(find(es, 137)), str(find(es, 131)), str(find(es, 138))};
}

} // namespace AreaTest
