#pragma once
// Tallik::Calls::RecentRowShows: what one row of the recents list shows and what its controls act
// on: a call-history group (open or not: its texts, its calls as far as shown, the peer contact's
// name, avatar, status dot and access word), the "Suggestions" header, or a suggested contact. The
// list keeps a row over a rebuild while this stays the same. GUI thread.
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdRecentItem.h"
#include "Tallik/Contacts/ContactRowShows.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::Calls {

struct RecentRowShows {
    enum class Kind { recent, header, suggestion };
    Kind kind = Kind::recent;
    const void* handle = nullptr;
    bool open = false;
    QString name, displayNumber, callNumber, localNumber;
    uint32_t flags = 0, groupKind = 0, count = 0;
    uint64_t userId = 0;
    std::vector<TKD::TkdRecentEntry> entries;
    // The peer contact of a group, or the suggested contact.
    const void* contact = nullptr;
    bool resolved = false;
    QString contactName;
    TKD::TkdAvatarInfo avatar;
    bool status = false;
    uint64_t contactUid = 0, acl = 0;
    Contacts::ContactRowShows suggestion;

    // A group's row; contact is its peer's (none when the list has none), open when its calls and
    // actions show.
    static RecentRowShows of(TKD::UiContext& ctx, const TKD::TkdRecentItem& item,
                             const std::shared_ptr<TKD::Zaz::ZazContact>& contact, bool open);
    static RecentRowShows header();
    // A suggestion's row at index, previous the contact before it (none at 0), both loaded.
    static RecentRowShows of(const TKD::Zaz::ZazContact& contact, const TKD::Zaz::ZazContact* previous, uint32_t index);
    bool operator==(const RecentRowShows&) const = default;
};

} // namespace Tallik::Calls
