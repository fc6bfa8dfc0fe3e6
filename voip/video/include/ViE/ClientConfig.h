#pragma once
// qv::ViE::ClientConfig: what the client tells the conference bridge: the slots it shows (mask), its
// send quality, the quality wanted per slot and who is locked to which slot. The sequence counts the
// distinct configs stored and is not compared.

#include <cstdint>
#include <map>

namespace qv::ViE {

struct ClientConfig {
    uint32_t sequence = 0;
    uint32_t mask = 0;
    int32_t txQuality = -1;
    std::map<uint32_t, int32_t> slots;  // slot -> quality type
    std::map<uint32_t, uint32_t> locks; // slot -> session id

    bool operator==(const ClientConfig& o) const
    {
        return mask == o.mask && txQuality == o.txQuality && slots == o.slots && locks == o.locks;
    }
    void assign(const ClientConfig& o)
    {
        mask = o.mask;
        txQuality = o.txQuality;
        slots = o.slots;
        locks = o.locks;
        ++sequence;
    }
};

} // namespace qv::ViE
