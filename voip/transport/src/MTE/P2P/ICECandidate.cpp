/*
 * Converts ICE candidates to the comma-separated text exchanged with a peer and back. A candidate
 * made by create gets its id from a process-wide counter, while fromText takes whatever id the
 * text carries. toText writes the same keys that fromText looks for, with ip4 in hex and the rest
 * in decimal, so both must change together.
 */
#include "MTE/P2P/ICECandidate.h"

#include "Log/Log.h"

#include <atomic>
#include <cstdio>

namespace qv::MTE::P2P {

namespace {

std::atomic<uint32_t> g_candidateIds{0};

// Reads leading digits and stops at the first other character, so "12ab" in base 10 gives 12 and
// an empty string gives 0. Values too large are clamped: "4294967296" gives 4294967295.
uint32_t digits(std::string_view s, int base)
{
    uint32_t v = 0;
    for (char c : s) {
        int d = (c >= '0' && c <= '9')                 ? c - '0'
                : (base == 16 && c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (base == 16 && c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                       : -1;
        if (d < 0) break;
        const uint64_t next = uint64_t(v) * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
        if (next > UINT32_MAX) return UINT32_MAX;
        v = static_cast<uint32_t>(next);
    }
    return v;
}

} // namespace

ICECandidate::Ptr ICECandidate::fromText(std::string_view text)
{
    auto c = Ptr::adopt(new ICECandidate());
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (item.empty()) continue;
        // On a match the key is cut off item, so the chosen branch sees the value alone.
        auto take = [&item](std::string_view prefix) {
            if (item.substr(0, prefix.size()) != prefix) return false;
            item.remove_prefix(prefix.size());
            return true;
        };
        if (take("type:"))
            c->type = digits(item, 10);
        else if (take("id:"))
            c->id = digits(item, 10);
        else if (take("priority:"))
            c->priority = digits(item, 10);
        else if (take("port:"))
            c->port = digits(item, 10);
        else if (take("ip4:"))
            c->ip4 = digits(item, 16);
        else
            LOG_WRN("MTE::P2P ignore ICE candidate parameter [%.*s]", static_cast<int>(item.size()), item.data());
    }
    return c;
}

ICECandidate::Ptr ICECandidate::create(uint32_t type, uint32_t priority, uint32_t ip4, uint32_t port)
{
    auto c = Ptr::adopt(new ICECandidate());
    // fetch_add returns the old value, so the first id is 1.
    c->id = g_candidateIds.fetch_add(1) + 1;
    c->type = type;
    c->priority = priority;
    c->ip4 = ip4;
    c->port = port;
    return c;
}

std::string ICECandidate::toText() const
{
    // The longest text, with all numbers at their maximum, is 78 characters and fits.
    char text[96];
    std::snprintf(text, sizeof(text), "type:%u,id:%u,priority:%u,ip4:%08X,port:%u", type, id, priority, ip4, port);
    return text;
}

} // namespace qv::MTE::P2P
