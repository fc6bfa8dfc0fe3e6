#pragma once
// TKD::Zaz::ZazModelHooks: how the client, its personas and the user session reach the models of
// the chats, contacts, users, phone-history and meetings groups and the session's subscription
// and device-session lists. One table per UI context; an unset hook leaves its part empty (null)
// and its step undone. The module entry fills the table with the real classes.
// Thread: its UI thread.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD {
class UiContext;
class TkdSubscriptionList;
class TkdDeviceSessionList;
} // namespace TKD

namespace TKD::Zaz {

class ZazChat;
class ZazChatsList;
class ZazContactsFilter;
class ZazContactsList;
class ZazMeeting;
class ZazMeetingsManager;
class ZazPhoneHistory;
class ZazPhoneNumberManager;
class ZazUsersList;

struct ZazModelHooks {
    explicit ZazModelHooks(UiContext&) {}
    static ZazModelHooks& of(UiContext& ctx);

    // The persona's parts over their native handles (the null handle gives an empty part).
    std::function<std::shared_ptr<ZazUsersList>(UiContext&, tkd_zaz_ul*)> usersList;
    std::function<std::shared_ptr<ZazContactsList>(UiContext&, tkd_zaz_cnl*)> contactsList;
    std::function<std::shared_ptr<ZazChatsList>(UiContext&, tkd_zaz_chl*)> chatsList;
    std::function<std::shared_ptr<ZazPhoneHistory>(UiContext&, tkd_zaz_ph*)> phoneHistory;
    std::function<std::shared_ptr<ZazMeetingsManager>(UiContext&, tkd_zaz_mm*, uint64_t personaId)> meetings;

    // The client's phone-number manager over its native handle.
    std::function<std::shared_ptr<ZazPhoneNumberManager>(UiContext&, tkd_zaz_pnm*)> phoneNumberManager;

    // Chats list: load the count most recent chats; mark selected; the assistant chat loads its
    // last count messages; a chat is about to go.
    std::function<void(ZazChatsList&, int count)> loadRecent;
    std::function<void(ZazChatsList&, bool)> setSelected;
    std::function<void(ZazChatsList&, int count)> loadAssistantHistory;
    std::function<void(ZazChatsList&, ZazChat&)> chatWillRemoved;
    // Chat: the editor's text.
    std::function<void(ZazChat&, const QString&)> setEditorText;

    // Contacts list: a filter of source kind (1 regular contacts, 5 suggested); its removal.
    std::function<std::shared_ptr<ZazContactsFilter>(ZazContactsList&, int kind)> createFilter;
    std::function<void(ZazContactsFilter&)> destroyFilter;
    // Users lists: calls fn with the native user of each changed user of any list; the token keeps
    // the listener.
    std::function<std::shared_ptr<void>(UiContext&, std::function<void(tkd_zaz_user* user)> fn)> watchUsers;

    // Meetings: the first meeting with that id; the meeting ready for owner; its id, handle and
    // call start.
    std::function<std::shared_ptr<ZazMeeting>(ZazMeetingsManager&, uint64_t meetingId)> findMeeting;
    std::function<std::shared_ptr<ZazMeeting>(ZazMeetingsManager&, uint64_t ownerId)> findReadyForOwner;
    std::function<uint64_t(ZazMeeting&)> meetingId;
    std::function<tkd_zaz_mo*(ZazMeeting&)> meetingHandle;
    std::function<void(ZazMeeting&)> meetingStartCall;

    // The session's lists: subscriptions over their native handle and subscription id; the
    // device-session list (it sets its own link); revoking this device, done called either way.
    std::function<std::shared_ptr<TkdSubscriptionList>(UiContext&, tkd_sl*, uint64_t)> subscriptions;
    std::function<std::shared_ptr<TkdDeviceSessionList>(UiContext&, tkd_dsl*)> deviceSessions;
    std::function<void(TkdDeviceSessionList&, const QString& deviceId, std::function<void()> done)> revokeDevice;
};

} // namespace TKD::Zaz

#include "TKD/UiContext.h"
#include "tkd_api.h"

inline TKD::Zaz::ZazModelHooks& TKD::Zaz::ZazModelHooks::of(UiContext& ctx)
{
    return ctx.single<ZazModelHooks>();
}
