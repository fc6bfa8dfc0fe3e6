#pragma once
// ZAZ::UxMessage: a message of the client model as the C interface hands it to the UI: the split of
// its texts into plain, link and mention runs, computed on demand and dropped on every change, and
// the readings the message records need (delivery error code, attachment cache path). Counted; the
// UI thread.
#include "ZAZ/UI/Chats/AMessage.h"
#include "tkd_api.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZAZ::UI {
class AttachmentMessage;
class MessageInfo;
} // namespace ZAZ::UI

namespace ZAZ {

class UxMessage : public UI::AMessage {
public:
    enum PieceKind : uint32_t { Plain = 1, Link = 2, Mention = 3 };
    // Message flag: the text runs are computed.
    static constexpr uint32_t PiecesReady = 0x10000;
    // Indexes from this one address the quoted message's attachments.
    static constexpr int32_t kQuotedIndexBase = 1000000;

    explicit UxMessage(const UI::MessageInfo& info);
    explicit UxMessage(uint64_t id) noexcept;

    // A detached copy without runs.
    UI::AMessage* clone() const override;

    // Fills both run lists from the texts and the mentions, then sets PiecesReady.
    void splitText();
    // Clears PiecesReady and the runs, so that the next reading splits the texts again.
    void dropTextPieces() noexcept;
    // The run lists of a message the C interface made; null for any other message.
    static UxMessage* of(UI::AMessage* message) noexcept;
    static void dropTextPiecesOf(UI::AMessage* message) noexcept;

    // The code of a delivery status "WORD:reason" (0 for an empty text).
    static uint32_t accessErrorCode(const std::string& deliveryStatus) noexcept;
    // The cache path of attachment index of a message: "<appDir>/tmp/attachments/<id>_<index><ext>";
    // indexes from kQuotedIndexBase address the quoted list. The extension is the name's from its
    // last dot, kept only when it is a dot and 1-10 ASCII letters or digits. name receives the item's
    // name. Empty for an index beyond both lists.
    static std::string attachmentPathOf(const UI::AMessage& message, const UI::AttachmentMessage& view, int32_t index,
                                        const std::string& appDir, std::string* name);
    // What the message refers to: the record of an end-of-call message, the quoted one, or for a
    // join, leave or shared-history notice the member it names.
    static uint64_t referenceTS(const UI::AMessage& message) noexcept;
    // The call event of an end-of-call or call-record message (status 0 for any other).
    static tkd_zaz_CallMsg callEventOf(UI::AMessage& message);
    // Voters and votes per option of a poll message; choices are the given user's.
    static tkd_zaz_PollResults pollResultsOf(const UI::AMessage& message, uint64_t userId) noexcept;
    static bool hasVoteOf(const UI::AMessage& message, uint64_t userId) noexcept;
    // The user data's "vm_transcript" flag (false for an empty or unreadable text).
    static bool vmTranscriptRemoved(const std::string& userData);
    // A mention entry's fields (user id, byte position, byte length).
    static uint64_t mentionUser(const UI::MessageMention& m) noexcept;
    static uint32_t mentionPosition(const UI::MessageMention& m) noexcept;
    static uint32_t mentionLength(const UI::MessageMention& m) noexcept;
    static UI::MessageMention makeMention(uint64_t userId, uint32_t position, uint32_t length) noexcept;

    std::vector<tkd_zaz_TextPiece> textPieces;
    std::vector<tkd_zaz_TextPiece> altTextPieces;
};

} // namespace ZAZ
