#pragma once
// TKD::Zaz::ZazChatHooks: what the chat models need from the session, contacts, users and message
// models of the same UI, as one per-context table (ctx.single<ZazChatHooks>()). Those models fill
// the entries when they start; an empty entry answers the default noted beside it. Thread: its UI
// thread only.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazChat;
class ZazContact;
class ZazPersona;
class ZazSendAttachmentInfo;

// A service user as the contacts list knows it.
struct ZazSendUser {
    uint64_t uid = 0;
    QString name;
    // The contact's user information names a user: only then does the contact resolve a link by
    // itself (one known by its address-book entry alone leaves the number to the lookup).
    bool known = true;
};

// What a shared contact contributes to a message.
struct ZazSharedContactInfo {
    uint64_t uid = 0; // the contact's user id (telephone ids have bit 56 set), 0 without one
    QString name;
    QString firstE164; // the first phone number in E.164 form, empty without numbers
};

struct ZazChatHooks {
    explicit ZazChatHooks(UiContext&) {}

    // The chat turned unread / read: the owner persona and the notification centre count it.
    std::function<void(ZazChat&)> onNewUnreadChat;
    std::function<void(ZazChat&)> onRemovedUnreadChat;
    // The persona of the client whose user id is uid (none: the chat's owner is the empty persona).
    std::function<std::shared_ptr<ZazPersona>(uint64_t uid)> findPersona;

    // The chat-area state: its selected chat (none: no chat is selected), and selecting no chat.
    std::function<std::shared_ptr<ZazChat>()> selectedChat;
    std::function<void()> clearSelection;

    // The configuration's chat notifications (none: on).
    std::function<bool()> chatNotifications;
    // The display name of user uid in the users list of persona myUid (none: empty).
    std::function<QString(uint64_t myUid, uint64_t uid)> userDisplayName;
    // The assistant user's name (none: "Tallik Assistant").
    std::function<QString()> assistantName;
    // The display name of a group's information in the selected persona's users list (none: empty).
    std::function<QString(uint64_t groupId)> groupDisplayName;

    // The selected persona's contact for a number (findForNumber) and for a user id (needForUser),
    // when it has a user id; `known` when its user information carries one too.
    std::function<std::optional<ZazSendUser>(const QString& number)> contactForNumber;
    std::function<std::optional<ZazSendUser>(uint64_t uid)> contactForUser;
    // The client's number lookup for a number: its user id once answered (0: no user), none while
    // it is still asked; the answer then comes through ZazSendMsgTask::onNLEntryUpdate.
    std::function<std::optional<uint64_t>(const QString& number)> numberLookup;
    // The user information (else the address-book information) of a shared contact.
    std::function<ZazSharedContactInfo(const std::shared_ptr<ZazContact>&)> sharedContactInfo;
    // A local file attachment without preview (none: a plain file entry of the send request).
    std::function<std::shared_ptr<ZazSendAttachmentInfo>(const QString& path)> regularFileAttachment;
};

} // namespace TKD::Zaz
