#pragma once
// TKD::Zaz::ZazPersona: one persona of the account with its lists (users, contacts, chats, phone
// history, meetings) and its count of chats with unread messages. The empty persona (the null
// handle, user id 0) has empty parts. Owned by the client model. Thread: its UI thread.
#include "TKD/Zaz/ZazPersonaNumbers.h"
#include "tkd_api.h"

#include <cstdint>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazChatsList;
class ZazContact;
class ZazContactsList;
class ZazMeetingsManager;
class ZazPhoneHistory;
class ZazUser;
class ZazUsersList;

class ZazPersona {
public:
    // Over the native persona; the null handle gives the empty persona.
    ZazPersona(UiContext& ctx, tkd_zaz_per* handle);
    static std::shared_ptr<ZazPersona> dummy(UiContext& ctx) { return std::make_shared<ZazPersona>(ctx, nullptr); }

    tkd_zaz_per* handle() const { return m_handle; }
    uint64_t uid() const { return m_uid; }
    bool isEmpty() const { return m_handle == nullptr; }

    // The persona's native user, or the null handle.
    tkd_zaz_user* userImpl() const;
    std::shared_ptr<ZazUser> user() const;
    // The persona's own contact from its contacts list; the empty contact for the empty persona.
    std::shared_ptr<ZazContact> contact() const;
    // The numbers of the persona's user's contact info.
    ZazPersonaNumbers numbers() const { return readPersonaNumbers(*m_ctx, userImpl()); }

    // Told by the notification side when one of its chats gains or loses unread messages.
    void onNewUnreadChat() { ++m_unreadChats; }
    void onRemovedUnreadChat() { --m_unreadChats; }
    int64_t unreadChats() const { return m_unreadChats; }

    const std::shared_ptr<ZazUsersList>& usersList() const { return m_usersList; }
    const std::shared_ptr<ZazContactsList>& contactsList() const { return m_contactsList; }
    const std::shared_ptr<ZazChatsList>& chatsList() const { return m_chatsList; }
    const std::shared_ptr<ZazPhoneHistory>& phoneHistory() const { return m_phoneHistory; }
    const std::shared_ptr<ZazMeetingsManager>& meetings() const { return m_meetings; }

private:
    // Makes the five parts over the persona's native lists (see ZazModelHooks).
    void makeLists();

    UiContext* m_ctx;
    tkd_zaz_per* m_handle;
    uint64_t m_uid = 0;
    int64_t m_unreadChats = 0;
    std::shared_ptr<ZazUsersList> m_usersList;
    std::shared_ptr<ZazContactsList> m_contactsList;
    std::shared_ptr<ZazChatsList> m_chatsList;
    std::shared_ptr<ZazPhoneHistory> m_phoneHistory;
    std::shared_ptr<ZazMeetingsManager> m_meetings;
};

} // namespace TKD::Zaz
