#pragma once
// UCP::GuestInfo: a guest record of GuestJoined and of the guest lists of the launch packets.
#include <cstdint>
#include <string>
#include <vector>

namespace UCP {

namespace PKT {
class KVCursor;
class KVPacket;
} // namespace PKT

struct GuestInfo {
    uint64_t guestId = 0;  // 4 (only in guest lists)
    std::string textOne;   // 26, 31 or 33: the last one wins
    std::string textTwo;   // 3, 32 or 34: the last one wins
    uint64_t valueOne = 0; // 65
    uint64_t valueTwo = 0; // 66

    // One record of a guest list, up to and past its ending type-0 key.
    void readListItem(PKT::KVCursor& cursor);
    // The record that makes up the entries of a GuestJoined packet.
    void read(const PKT::KVPacket& packet);

    // A guest list with the cursor on its count entry (30, U32): the count, that many records
    // (records without guest id dropped; the list ends early when the entries do), then
    // `trailing` further entries passed. Leaves the cursor on the entry after all of them.
    static std::vector<GuestInfo> readList(PKT::KVCursor& cursor, uint32_t trailing);
};

} // namespace UCP
