#pragma once
// TKD::Zaz::ZazUser: a snapshot of one user of a users list (flags, name, avatar, presence),
// changed only by its loads. Shared by its holders; the context outlives it.
// Thread: its UI thread only.
#include "TKD/Zaz/ZazContactInfo.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazUser {
public:
    // Flag bits the UI reads.
    static constexpr uint32_t kPresenceKnown = 1;
    static constexpr uint32_t kResolved = 2;

    // Over the native user; the null handle gives the empty user.
    ZazUser(UiContext& ctx, tkd_zaz_user* handle) : ZazUser(ctx, handle, 0) {}
    // Id 0 is the assistant's, named at once.
    ZazUser(UiContext& ctx, tkd_zaz_user* handle, uint64_t userId);
    static std::shared_ptr<ZazUser> dummy(UiContext& ctx) { return std::make_shared<ZazUser>(ctx, nullptr, 0); }
    // The user id of a telephone number: its digits with bit 56 set; 0 without digits or when
    // the digits reach bit 56.
    static uint64_t makePstnUID(const QString& number);

    tkd_zaz_user* handle() const { return m_handle; }
    // The id of a native user, as the users list's events give it; 0 for the null handle.
    static uint64_t uidOf(UiContext& ctx, tkd_zaz_user* handle);
    bool isValid() const { return m_handle != nullptr; }

    // Flags, name, avatar and presence; "#<id>" as name without a native user.
    void load();
    void loadStatus();
    ZazContactInfo contactInfo() const;
    // The avatar of the user: picture, initials of the name, the given service-user flag, the user
    // id as default picture, no "+N" count.
    TkdAvatarInfo avatarInfo(bool isTallik = true) const;
    uint32_t groupsCount() const;
    // The roster group id at index (below groupsCount); 0 without a native user.
    uint64_t groupId(uint32_t index) const;
    bool isInGroup(uint64_t groupId) const;

    uint64_t userId() const { return m_userId; }
    uint32_t flags() const { return m_flags; }
    const QString& name() const { return m_name; }
    const QString& avatarUrl() const { return m_avatarUrl; }
    int32_t onlineStatus() const { return m_onlineStatus; }

private:
    UiContext* m_ctx;
    tkd_zaz_user* m_handle;
    uint64_t m_userId;
    uint32_t m_flags = 0;
    QString m_name;
    QString m_avatarUrl;
    int32_t m_onlineStatus = 0;
};

} // namespace TKD::Zaz
