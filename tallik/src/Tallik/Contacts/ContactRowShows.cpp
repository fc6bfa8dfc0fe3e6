/*
 * Collects what a contact's row shows into one comparable value, taking the name, numbers and
 * heading from CntList.
 */
#include "Tallik/Contacts/ContactRowShows.h"

#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Contacts/CntList.h"

namespace Tallik::Contacts {

ContactRowShows ContactRowShows::of(const TKD::Zaz::ZazContact& contact, const TKD::Zaz::ZazContact* previous,
                                    uint32_t index, bool checked)
{
    // At index 0 previous is ignored, even if the caller passes one.
    const CntList::Head head = CntList::head(contact, index > 0 ? previous : nullptr, index, true);
    // The values are positional, so they must follow the struct's field order.
    return {index,
            contact.handle(),
            checked,
            CntList::nameOf(contact),
            CntList::numberText(contact),
            head.letter,
            contact.flags(),
            contact.acl1(),
            head.suggestionsHeader};
}

} // namespace Tallik::Contacts
