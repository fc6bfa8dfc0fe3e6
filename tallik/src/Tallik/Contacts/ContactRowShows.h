#pragma once
// Tallik::Contacts::ContactRowShows: what a contacts-list row of CntList::buildItem shows at its
// place in the list and what its tap does (the check it was built with): a list that keeps its rows
// over a rebuild keeps a row while this stays the same. GUI thread.
#include <QString>

#include <cstdint>

namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::Contacts {

struct ContactRowShows {
    uint32_t index = 0;
    const void* handle = nullptr;
    bool checked = false;
    QString name, numbers, letter;
    uint32_t flags = 0;
    uint64_t acl = 0;
    bool header = false;

    // Row index of contact, previous being the contact before it (none at 0), both loaded.
    static ContactRowShows of(const TKD::Zaz::ZazContact& contact, const TKD::Zaz::ZazContact* previous,
                              uint32_t index, bool checked);
    bool operator==(const ContactRowShows&) const = default;
};

} // namespace Tallik::Contacts
