#pragma once
// Support for the tests of the chat server's contacts, calls, numbers, service API and meetings:
// a logged-in raw client, request packets with a fixed part, and reading what answers a request.
#include "ChatIntegration/ChatTestSupport.h"

#include <string>
#include <vector>

namespace AreaTest {

using namespace ChatTest;

// A request of type with the fixed part's 16-bit command first, fixedSize bytes in all; the rest
// of the fixed part is given by the caller at packet offsets through patch().
struct Request {
    uint32_t type = 0;
    std::string fixed;
    Body body;
    Request(uint32_t t, size_t fixedSize, uint16_t command) : type(t), fixed(fixedSize, '\0')
    {
        std::memcpy(fixed.data(), &command, 2);
    }
    // Bytes at a packet offset (the fixed part starts at 16).
    Request& at(size_t packetOffset, const std::string& bytes)
    {
        fixed.replace(packetOffset - 16, bytes.size(), bytes);
        return *this;
    }
    std::string bytes(uint32_t rid, uint32_t flagsWord = 0) const
    {
        return packet(type, flagsWord, rid, fixed + body.b);
    }
};

// Every packet answering request id rid, up to the one with the final bit (others kept).
inline std::vector<std::string> answers(ChatClient& c, uint32_t rid)
{
    std::vector<std::string> out;
    for (auto it = c.kept.begin(); it != c.kept.end();) {
        if (ridOf(*it) == rid && (flagsOf(*it) & 1)) {
            out.push_back(*it);
            it = c.kept.erase(it);
            if (flagsOf(out.back()) & 2) return out;
        } else {
            ++it;
        }
    }
    while (auto p = c.next()) {
        if (ridOf(*p) == rid && (flagsOf(*p) & 1)) {
            out.push_back(*p);
            if (flagsOf(*p) & 2) return out;
        } else {
            c.kept.push_back(*p);
        }
    }
    ADD_FAILURE() << "no final answer to request " << rid;
    return out;
}

inline std::vector<const Entry*> all(const std::vector<Entry>& es, uint32_t id)
{
    std::vector<const Entry*> out;
    for (const Entry& e : es)
        if (e.id() == id && e.type() != 0) out.push_back(&e);
    return out;
}

// Groups with this id (their openers).
inline size_t groups(const std::vector<Entry>& es, uint32_t id)
{
    size_t n = 0;
    for (const Entry& e : es) n += e.id() == id && e.type() == 0 ? 1 : 0;
    return n;
}

// A request of the numbers area (PNMPacket, type 45).
inline std::string pnm(uint32_t rid, uint16_t command, const Body& body = {})
{
    Request r(45, 8, command);
    r.body = body;
    return r.bytes(rid);
}

inline std::string str(const Entry* e)
{
    return e ? e->value : std::string();
}

} // namespace AreaTest
