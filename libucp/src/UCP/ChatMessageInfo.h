#pragma once
// UCP::ChatMessageInfo: the chat message record of ChatMessage, ChatTransaction and
// NotifyMessage: scalar fields in the message fixed part, two header flags, texts in entries.
// A plain value; the texts are byte strings carried unchanged.
#include <cstdint>
#include <string>

namespace UCP {

namespace PKT {
class AMessage;
class KVCursor;
class KVPacket;
} // namespace PKT

struct ChatMessageInfo {
    static constexpr uint32_t kSenderMarker = 0x10000; // receiver does not compare the sender
    static constexpr uint32_t kPeer = 0x20000;         // the message has a peer

    uint64_t peerValue = 0;  // offset 40
    uint64_t senderId = 0;   // offset 48
    uint64_t timestamp = 0;  // offset 56
    uint64_t timestamp2 = 0; // offset 64
    bool senderMarker = false;
    bool hasPeer = false;

    std::string text;           // 15
    std::string text2;          // 57
    std::string text3;          // 16
    std::string senderText1;    // 31
    std::string senderText2;    // 32
    std::string recipientText1; // 33
    std::string recipientText2; // 34
    std::string text4;          // 17
    std::string appMeta;        // 64, JSON text
    std::string text5;          // 69
    std::string text6;          // 70
    std::string list12;         // 58, packed 12-byte records (u32, u64)
    std::string list16;         // 105, packed 16-byte records
    // Entry 68 is written as 1 << bitIndex when bitIndex is 0 to 31; read back as the index of
    // the lowest bit set (-1 for 0).
    int32_t bitIndex = -1;

    // Sum of the text lengths (sizes the packet).
    uint32_t textLength() const noexcept;

    // Scalar fields, flags, then the entries.
    void write(PKT::AMessage& packet) const;
    // The entries only, in their order, each only when not empty.
    void writeEntries(PKT::KVPacket& packet) const;

    // Scalar fields, flags and every entry of the packet; unknown ids are logged and skipped.
    void read(const PKT::AMessage& packet);
    // Scalars and flags only.
    void readFixed(const PKT::AMessage& packet);
    // Entries from the cursor to the end, or up to and past a closing key 0 when stopAtGroupEnd.
    void readEntries(PKT::KVCursor& cursor, bool stopAtGroupEnd);
    // Both records of a ChatTransaction: the second one's entries follow a closing key 0.
    static void readTransaction(const PKT::AMessage& packet, ChatMessageInfo& first, ChatMessageInfo& second);
};

} // namespace UCP
