#pragma once
// ZAZ::UI::AMessage: a chat message of the client model: identity and time stamps, type, sender and
// peer, texts, meta, reactions, the send action under way; plus the text tokeniser that splits a
// text into words and links. Counted; the UI thread.
#include "RefObj.h"
#include "Utils/StrSlice.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/MessageMentions.h"
#include "ZAZ/UI/Chats/MsgAppData.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZAZ {
class ChatMessage;
}

namespace ZAZ::UI {

class ChatAction;
class MessageInfo;
class APersona;

class AMessage : public RefObj {
public:
    using Ptr = RefObj::Ptr<AMessage>;
    enum Type : uint32_t { Join = 1, Leave = 2, Message = 3, EndOfCall = 4, HistoryShared = 5 };
    // Message flags.
    static constexpr uint32_t Own = 0x1;
    static constexpr uint32_t HasPeer = 0x2;
    static constexpr uint32_t GuestSender = 0x4;
    static constexpr uint32_t GuestPeer = 0x8;
    static constexpr uint32_t NotCounted = 0x10;
    static constexpr uint32_t Wiped = 0x20;
    // Pending, and its outbox entry is held in memory only (the write failed).
    static constexpr uint32_t NotStored = 0x40;
    static constexpr uint64_t PendingHigh = 0xFFFFFFFF00000000ull;

    // A walk over a text's bytes.
    struct TextScanner {
        Utils::StrSlice text;
        int32_t pos = 0;
    };
    // One token: a run of words (with their separators) or a link.
    struct TextToken {
        Utils::StrSlice text;
        bool isLink = false;
        char last = 0; // the byte before the next token; 0 for an empty token
    };

    // A message made from a message info.
    explicit AMessage(const MessageInfo& info);
    // A bare message of that time stamp.
    explicit AMessage(uint64_t id) noexcept;
    ~AMessage() override;

    // A detached copy (no links, action, linked message or application data).
    virtual AMessage* clone() const;

    // Takes a newer version from the server; true on a change.
    bool sync(const MessageInfo& info);
    // A delivery status (its time stamp and two texts): the texts replace the message's when they
    // differ, and a change moves editTS up to the status's stamp. True on a change.
    bool applyDeliveryStatus(uint64_t statusTS, const std::string& status, const std::string& text);
    // One reaction per user; code 0 removes it. True on a change.
    bool setEmoji(uint64_t userId, uint32_t code);
    void refreshCallFlag();
    // Fills a protocol message to be sent from this message.
    void toChatMessage(ZAZ::ChatMessage& out) const;

    // The next token from the scanner's position; false when the text is used up.
    static bool nextTextToken(TextScanner& scanner, TextToken& token);
    // The meta type named by a meta text's "type": 0 none or unknown, 1 call record, 2 attachments,
    // 3 quote, 4 and 5 recordings.
    static uint32_t metaTypeOf(const std::string& meta) noexcept;
    // Messages alive in the process.
    static uint32_t liveCount() noexcept { return s_live.load(std::memory_order_acquire); }

    uint64_t id() const noexcept { return sentTS; }
    bool isPending() const noexcept { return (sentTS & PendingHigh) == PendingHigh; }
    bool isOwn() const noexcept { return (flags & Own) != 0; }
    // Edited by a person: the version that finished the sender's upload does not count (known to
    // the sending client and to one that saw the version before it; history holds only the last).
    bool isEdited() const noexcept { return editTS > sentTS && editTS != uploadTS; }

    ZAZ::UserChatID chatID;
    uint64_t serial = 0;
    AMessage* prev = nullptr;
    AMessage* next = nullptr;
    uint64_t sentTS = 0;
    uint64_t editTS = 0;
    uint32_t writtenAt = 0; // an outgoing message: the service's seconds when it was written
    uint64_t uploadTS = 0;  // the version stamp of the edit that finished the upload; 0 none
    uint32_t type = 0;
    uint32_t metaType = 0;
    uint32_t lrmCount = 0;
    uint64_t sender = 0;
    uint64_t guestSender = 0;
    uint64_t peer = 0;
    uint64_t guestPeer = 0;
    uint64_t removedMember = 0;
    uint32_t flags = 0;
    std::string guestID;
    std::string peerName;
    std::string text;
    std::string meta;
    std::string altText;
    std::string userData;
    std::string appMeta;
    std::string deliveryStatus;
    std::string deliveryText;
    std::vector<std::pair<uint64_t, uint32_t>> emojis;
    ChatAction* action = nullptr;
    AMessage* linkedMessage = nullptr;
    // The attachment uploader's data of an outgoing message (local paths); owned.
    std::unique_ptr<MsgAppData> uploaderData;
    MessageMentions mentions;

    static std::atomic<uint64_t> s_serial;

protected:
    // Fills a bare message with the fields a detached copy keeps (clone's copy, for subclasses).
    void copyTo(AMessage& copy) const;

private:
    void readProtocolMessage(const ZAZ::ChatMessage& message);
    void readOutgoing(const MessageInfo& info);
    // Reads metaType from meta and, for a call record, the not-counted flag.
    void readMetaType();

    static std::atomic<uint32_t> s_live;
};

} // namespace ZAZ::UI
