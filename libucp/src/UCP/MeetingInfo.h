#pragma once
// UCP::MeetingInfo: the meeting record in the entries of MeetingPacket.
#include <cstdint>
#include <string>

namespace UCP {

namespace PKT {
class KVCursor;
class KVPacket;
} // namespace PKT

struct MeetingInfo {
    std::string textOne;     // 14
    std::string textTwo;     // 146
    uint32_t numberOne = 0;  // 147
    uint32_t numberTwo = 0;  // 157
    uint64_t valueOne = 0;   // 156
    uint64_t valueTwo = 0;   // 155
    uint64_t valueThree = 0; // 83
    std::string textThree;   // 141
    std::string textFour;    // 85
    uint64_t valueFour = 0;  // 13
    uint64_t valueFive = 0;  // 149

    // Each field only when not 0 or empty, in the order above.
    void write(PKT::KVPacket& packet) const;
    // From the cursor on; nested: a type-0 key (the end of the enclosing group) is passed and
    // ends the record. Unknown ids are logged and skipped.
    void read(PKT::KVCursor& cursor, bool nested);
    // The entries of a whole packet, not nested.
    void readPacket(const PKT::KVPacket& packet);
};

} // namespace UCP
