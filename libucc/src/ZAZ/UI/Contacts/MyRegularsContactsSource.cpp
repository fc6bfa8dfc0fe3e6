/*
 * Ranks contacts by a 64-bit key: a priority score shifted up by 32 bits, plus amounts for traits
 * such as an avatar or being a favourite. The manager supplies the priorities; without one each
 * score is 0 and the added amounts alone decide.
 */
#include "ZAZ/UI/Contacts/MyRegularsContactsSource.h"

#include "ZAZ/PhoneUID.h"
#include "ZAZ/UI/Contacts/AContact.h"

namespace ZAZ::UI {

namespace {

bool isServiceUser(uint64_t uid)
{
    return uid != 0 && !ZAZ::isPhoneUID(uid);
}

} // namespace

MyRegularsContactsSource::MyRegularsContactsSource(NetClient* client, AContactsFilter* filter, uint64_t personaUid,
                                                   uint32_t channel, CntUserPriorityManager* manager)
    : LocalContactsSource(client, filter, personaUid, channel), m_manager(manager)
{
    m_sorted = true;
}

void MyRegularsContactsSource::attach()
{
    // Registered before the base fills the array, which already asks the manager for scores.
    if (m_manager) m_manager->registerSource(this);
    LocalContactsSource::attach();
}

void MyRegularsContactsSource::detach()
{
    if (m_manager) m_manager->unregisterSource(this);
    LocalContactsSource::detach();
}

bool MyRegularsContactsSource::acceptsRegular(AContact* contact, uint64_t personaUid)
{
    return contact && contact->userId() != personaUid && !contact->hasFlag(AContact::Duplicate);
}

uint64_t MyRegularsContactsSource::score(AContact* contact) const
{
    if (!m_manager) return 0;
    const uint64_t uid = contact->userId();
    // Other contacts, uid 0 included, get the sum over their address-book numbers: priorities 3
    // and 5 give 8.
    if (isServiceUser(uid)) return m_manager->priority(uid);
    uint64_t sum = 0;
    for (const PhoneNumberInfo& n : contact->abInfo.phoneNumbers)
        if (!n.e164.empty()) sum += m_manager->priority(ZAZ::phoneToUID(n.e164));
    return sum;
}

uint64_t MyRegularsContactsSource::keyOf(AContact* contact)
{
    if (!contact) return 0;
    const uint64_t uid = contact->userId();
    const ContactInfo& active = contact->activeRecord();
    const bool favorite = contact->hasFlag(AContact::Favorite);
    uint64_t key = score(contact) << 32;
    // Runs before the additions and so scales the score alone: a favourite with score 4 gets 6 <<
    // 32, as much as score 6 gives a non-favourite.
    if (favorite) key += key >> 1;
    if (!active.avatarURL.empty()) key += kAvatar;
    if (contact->inAddressBook()) key += kInAddressBook;
    if (favorite) key += kFavorite;
    if (isServiceUser(uid) || (!active.phoneNumbers.empty() && active.phoneNumbers.front().country == "US"))
        key += kServiceUser;
    // Masked bits of both ids can separate contacts whose keys would otherwise be equal.
    key += (static_cast<uint32_t>(uid) ^ static_cast<uint32_t>(contact->abInfo.id)) & kIdMix;
    return key;
}

} // namespace ZAZ::UI
