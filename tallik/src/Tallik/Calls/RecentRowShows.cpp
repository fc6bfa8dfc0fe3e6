/*
 * Copies everything a recents row draws into a plain value, so that two builds of the list can be
 * compared field by field. A value drawn by the row but left out here would let a kept row go
 * stale. The group, header and suggestion forms fill different fields and leave the others at
 * their defaults.
 */
#include "Tallik/Calls/RecentRowShows.h"

#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazUser.h"

namespace Tallik::Calls {

namespace {

// Whether the contact's avatar carries the status dot: a service user whose presence is known.
bool showsStatus(TKD::UiContext& ctx, const TKD::Zaz::ZazContact& contact)
{
    // Other contacts never get the dot, so no user object is loaded for them.
    if (!contact.isTallik()) return false;
    TKD::Zaz::ZazUser user(ctx, contact.userImpl(), contact.userId());
    user.load();
    return (user.flags() & TKD::Zaz::ZazUser::kPresenceKnown) != 0;
}

} // namespace

// An open group of 7 calls copies entries 0 to 4, one of 3 copies 0 to 2; entry 0 is read whatever
// the count. The limit has to match the loop in RecentsList::buildOpened.
RecentRowShows RecentRowShows::of(TKD::UiContext& ctx, const TKD::TkdRecentItem& item,
                                  const std::shared_ptr<TKD::Zaz::ZazContact>& contact, bool open)
{
    RecentRowShows out;
    out.handle = item.handle();
    out.open = open;
    out.name = item.name();
    out.displayNumber = item.displayNumber();
    out.callNumber = item.callNumber();
    out.localNumber = item.localNumber();
    out.flags = item.flags();
    out.groupKind = item.kind();
    out.count = item.count();
    out.userId = item.userId();
    // A closed row shows the latest call, an open one up to four more.
    for (uint32_t i = 0, n = open ? 5 : 1; i < n && (i == 0 || i < item.count()); ++i)
        out.entries.push_back(item.zazEntry(i));
    // Without a contact these fields keep their defaults, so a contact that turns up later makes
    // the row differ.
    if (contact) {
        out.contact = contact->handle();
        out.resolved = contact->isValidObj() && contact->isResolved();
        out.contactName = contact->displayName();
        out.avatar = contact->avatarInfo();
        out.status = showsStatus(ctx, *contact);
        out.contactUid = contact->userId();
        out.acl = contact->acl1();
    }
    return out;
}

RecentRowShows RecentRowShows::header()
{
    RecentRowShows out;
    out.kind = Kind::header;
    return out;
}

RecentRowShows RecentRowShows::of(const TKD::Zaz::ZazContact& contact, const TKD::Zaz::ZazContact* previous,
                                  uint32_t index)
{
    RecentRowShows out;
    out.kind = Kind::suggestion;
    out.suggestion = Contacts::ContactRowShows::of(contact, previous, index, false);
    out.avatar = contact.avatarInfo();
    return out;
}

} // namespace Tallik::Calls
