/*
 * Gives the session's listener interface empty bodies, so that a derived class writes only the
 * handlers it needs. The class holds no state, and its handlers neither read nor release what they
 * are given. A pure virtual method of the base without a body here would leave the class abstract,
 * so a new one needs an empty override here too.
 */
#pragma once
// For targets that link ucc: a chat-session listener that ignores every event; a test, fuzz or
// bench listener derives from it and overrides only what it looks at.
#include "ZAZ/ClientListener.h"

#include <cstdint>

namespace TestSupport {

class NullClientListener : public ZAZ::Client::Listener {
public:
    void zazStateChanged(ZAZ::ConnectionState) override {}
    // The holder comes by non-const reference: this body leaves the caller's holder as it is,
    // while a derived handler is able to change it.
    void zazError(RefObj::Ptr<ZAZ::Error>&) override {}
    void zazUserData(uint32_t, uint64_t, const uint8_t*, uint32_t) override {}
    void zazUserDataProgress(uint32_t, ZAZ::ProgressStatus*) override {}
    void zazOnPersonalInvite(const ZAZ::PersonalInviteInfo*) override {}
    void loadChatProgress(uint32_t, uint32_t, ZAZ::ProgressStatus*) override {}
    void zazStartRoomProgress(uint32_t, uint32_t, ZAZ::ProgressStatus*) override {}
    void zazRoomJoinProgress(uint32_t, uint32_t, ZAZ::ProgressStatus*) override {}
    void zazRoomKickProgress(uint32_t, uint32_t, ZAZ::ProgressStatus*) override {}
    void zazRoomLeaveProgress(uint32_t, uint32_t, ZAZ::ProgressStatus*) override {}
    void zazRoomSubjectProgress(uint32_t, uint32_t, ZAZ::ProgressStatus*) override {}
    void zazRoomUpdated(uint32_t, const ZAZ::RoomUpdateRecord*) override {}
    void zazRoomJoined(uint32_t, const ZAZ::MembershipRecord*) override {}
    void zazRoomKick(uint32_t, const ZAZ::MembershipRecord*) override {}
    void zazChatGuestJoined(uint32_t, const ZAZ::GuestRecord*) override {}
    void zazChatGuestLeave(uint32_t, const ZAZ::GuestRecord*) override {}
    void zazChatMessageProgress(uint32_t, uint32_t, ZAZ::ProgressStatus*) override {}
    void zazConfInvProgress(uint32_t, uint32_t, ZAZ::ProgressStatus*) override {}
    void zazMessageUserDataProgress(uint32_t, uint32_t, ZAZ::ProgressStatus*) override {}
    void zazNotification(uint32_t, RefObj::Ptr<ZAZ::ChatNotification>&) override {}
    void zazChatMessage(uint32_t, RefObj::Ptr<ZAZ::ChatMessage>&) override {}
    void zazMessageUserData(uint32_t, RefObj::Ptr<ZAZ::MessageUserData>&) override {}
    void zazMRS(uint32_t, const ZAZ::ReadStatusRecord*) override {}
    void zazMDS(uint32_t, const ZAZ::DeliveryStatusRecord*) override {}
    void zazChatConfig(uint32_t, const ZAZ::UserChatID*, uint32_t) override {}
    void zazChatInfo(uint32_t, const ZAZ::UserChatID*, uint32_t) override {}
    void zazConfInvite(uint32_t, RefObj::Ptr<ZAZ::ConfInvite>&) override {}
    void zazOnPhoneNumberLookupResponse(const ZAZ::PhoneNumberLookupResponse*) override {}
    void zazHistoryProgress(uint32_t, uint32_t, uint32_t, ZAZ::ProgressStatus*) override {}
    // Here a number follows the status pointer, unlike in the other progress handlers. A derived
    // method with a different parameter list would hide this one instead of replacing it, so mark
    // it override to have the compiler check.
    void zazRecentChatsProgress(uint32_t, uint32_t, ZAZ::ProgressStatus*, uint32_t) override {}
};

} // namespace TestSupport
