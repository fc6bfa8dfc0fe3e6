#pragma once
// TKD::Zaz::ZazGroupInfo: a snapshot of one roster group: its id, the group's contact info and
// its chat id as hexadecimal text. Value record. Thread: its UI thread only.
#include "TKD/Zaz/ZazContactInfo.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazGroupInfo {
    uint64_t groupId = 0;
    ZazContactInfo info;
    QString chatId;

    static ZazGroupInfo dummy() { return {}; }
    // Fills the record from the group's native contact; nothing for the null handle.
    void loadFromNative(UiContext& ctx, tkd_zaz_cnt* contact, uint64_t id);
    // A chat id that is not empty and not all zeros.
    bool hasChat() const;
    // The group's avatar: the info's picture and initials of its display name, not a service
    // user, the info's user id as default picture, no "+N" count.
    TkdAvatarInfo avatarInfo() const;
    bool operator==(const ZazGroupInfo&) const = default;
};

} // namespace TKD::Zaz
