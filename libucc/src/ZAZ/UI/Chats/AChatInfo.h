#pragma once
// ZAZ::UI::AChatInfo: the network-side info of one chat (kind 3): the chat's versioned data as the
// resolve reply carries it, plus the marks of its information state. The chat-side behaviour
// (members, read statuses, copies applied to the chat lists) is filled in by the chats stage.
// Thread: the network loop; copies on the UI thread.
#include "ZAZ/ChatID.h"
#include "ZAZ/MRSInfo.h"
#include "ZAZ/UI/Chats/AGuestInfo.h"
#include "ZAZ/UI/Session/AObjectInfo.h"
#include "ZAZ/UI/Chats/ChatEntry.h"
#include "ZAZ/UI/Chats/ChatProfile.h"

#include <cstdint>
#include <set>
#include <string>

namespace ZAZ {
class BaseChatImpl;
}

namespace ZAZ::UI {


class AChatInfo : public AObjectInfo {
public:
    using Ptr = RefObj::Ptr<AChatInfo>;
    // Marks above the base flags.
    static constexpr uint32_t InfoReceived = 0x100;
    static constexpr uint32_t MarkRemoved = 0x200;
    static constexpr uint32_t SyncCheckPending = 0x400;
    static constexpr uint32_t ReResolvePending = 0x800;

    AChatInfo(const ZAZ::UserChatID& chat, uint32_t chatKind);
    AChatInfo(const AChatInfo& other);
    ~AChatInfo() override;

    // Waiting while no information was received.
    bool needsResolve() const override { return !hasFlag(InfoReceived); }
    // Resolved once information was received.
    void checkResolved(Resolver& resolver) override;
    AObjectInfo* makeCopy(Resolver& resolver) const override;
    // Empty in this base.
    void applyOnUI(NetClient& netClient, uint64_t ownerId) override;
    // One line: key, type, sub-type, resolved, removed, version.
    virtual void dumpLine(std::string& out) const;
    // The line, then UUID and profile, the own read mark, the flags and one line per member.
    virtual void dumpDetails(std::string& out) const;

    // Marks the own removal under way; the unresolved form also marks the chat info changed.
    void markRemoved() noexcept { setFlag(MarkRemoved); }
    void markRemovedUnresolved() noexcept
    {
        setFlag(MarkRemoved);
        invalidateUICopy();
    }
    // Clears the on-demand mark (global flags bit 0); true when it was set.
    bool clearOnDemand() noexcept
    {
        if ((data.globalFlags & 1) == 0) return false;
        data.globalFlags &= ~1u;
        invalidateUICopy();
        return true;
    }

    // Takes a later last-activity time, published (schedule) through the client when given.
    bool touch(uint64_t time, bool schedule, NetClient* netClient);
    // Takes the session's open chat object's data (activity, guests, the private chat's last
    // number, the room's version, UUID, profile and members); true when resolved and to be published.
    bool syncWithZAZChat(const ZAZ::BaseChatImpl& chat, Resolver& resolver);
    void applyMRS(uint64_t userId, const ZAZ::MRSInfo& status, Resolver& resolver);
    bool setTitle(const std::string& title, const std::string& appMeta, uint64_t version);
    bool addMember(uint64_t userId, uint64_t version, bool force);
    bool delMember(uint64_t userId, uint64_t version);
    void updateJoined(uint64_t userId, uint64_t joined);
    void setChatConfig(uint32_t userFlags, Resolver* resolver);
    void setFavorite(bool flag, Resolver& resolver);
    bool setLastUsedNumber(uint64_t number, bool ott);
    // True when it was resolved.
    bool invalidate();
    void onRemoveConfirmed(NetClient& netClient);
    static void postDropChat(NetClient& netClient, const ZAZ::UserChatID& chat);
    // Takes a reference of the guest info; false, keeping the held one, when its id is present.
    bool addGuestInfo(AGuestInfo* info);
    AGuestInfo* findGuestInfo(uint64_t userId) const;
    bool removeGuestInfo(uint64_t userId);
    // The caller takes the map's reference.
    AGuestInfo* takeGuestInfo(uint64_t userId);
    void requestUsers(Resolver& resolver);
    bool usersResolved(Resolver& resolver) const;
    bool membersResolved() const;
    void collectMemberIds(std::set<uint64_t>& ids) const;
    // The own read mark, the profile and the app flags of the chat data.
    ZAZ::MRSInfo ownMRS() const noexcept { return ZAZ::MRSInfo{data.readStatus, ownMarkTime()}; }
    // The time the own read mark was set.
    uint64_t ownMarkTime() const noexcept;
    ChatProfile profile() const;
    bool isPinned() const noexcept { return (appFlags & 1) != 0; }

    const ZAZ::UserChatID& chatId() const noexcept { return data.chat; }
    uint32_t chatKind() const noexcept { return m_chatKind; }

    AChatInfo* prev = nullptr;
    AChatInfo* next = nullptr;
    ChatEntry data;
    uint32_t subType = 0;
    uint32_t appFlags = 0;
    uint64_t activityTime = 0;
    uint32_t creationFlags = 0;

protected:
    uint32_t m_chatKind;
    // The own mark time when the owner is not a member.
    uint64_t m_ownMarkTime = 0;
};

} // namespace ZAZ::UI
