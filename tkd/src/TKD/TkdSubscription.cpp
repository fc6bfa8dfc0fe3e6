/*
 * Turns native subscription and phone records into plain UI copies, and turns such a copy into
 * contact data. fromNative builds the record without its phone numbers and social ids, which
 * TkdSubscriptionList::at appends. makeContact wraps the result of makeContactInfo in a contact,
 * so both show the same data.
 */
#include "TKD/TkdSubscription.h"

#include "TKD/Tkd.h"
#include "TKD/TkdSubscriptionList.h"
#include "TKD/Zaz/ZazContact.h"
#include "TallikUtils/TextUtils.h"

namespace TKD {

TkdSubscription TkdSubscription::fromNative(const tkd_SubscriptionInfo& r)
{
    TkdSubscription s;
    s.subscriptionId = r.id;
    s.userId = r.userId;
    s.category = r.category;
    s.denySearch = r.denySearchByName != 0;
    // The name is joined from trimmed parts: " Ann " and "Lee" give "Ann Lee", and an empty first
    // name gives "Lee" with no leading space.
    s.fullName = Tkd::str(r.firstName).trimmed();
    if (r.lastName.len > 0) {
        if (!s.fullName.isEmpty()) s.fullName += ' ';
        s.fullName += Tkd::str(r.lastName).trimmed();
    }
    s.bio = Tkd::str(r.bio);
    s.email = Tkd::str(r.email);
    // Needs the finished fullName, since the initials are taken from it.
    s.avatar = {Tkd::str(r.avatarUrl), TallikUtils::TextUtils::extractInitials(s.fullName), true,
                static_cast<int64_t>(r.id), -1};
    s.countryId = Tkd::str(r.countryId);
    s.cellPhone = createPhoneNumberInfo(r.cellPhone);
    const QString status = Tkd::str(r.svs);
    // An empty native status becomes kNotVerified, the same value a default record has.
    s.stripeStatus = status.isEmpty() ? QString(kNotVerified) : status;
    s.stripeVerified = r.stripeVerified != 0;
    s.detailsLoaded = r.isReady != 0;
    return s;
}

PhoneNumberData TkdSubscription::createPhoneNumberInfo(const tkd_PhoneNumberInfo& r)
{
    PhoneNumberData n;
    n.id = r.id;
    n.flags = 1;
    n.kind = 2;
    n.country = Tkd::str(r.countryCode);
    n.international = Tkd::str(r.internationalFormat);
    n.local = Tkd::str(r.inCountryFormat);
    // US numbers show the in-country format when there is one; others, and US numbers without it,
    // show the international format. The country test is case-sensitive.
    n.display = n.country == "us" && !n.local.isEmpty() ? n.local : n.international;
    n.e164 = PhoneNumberData::makeE164(n.international);
    n.raw = n.international;
    n.label = Tkd::str(r.name);
    return n;
}

bool TkdSubscription::isMain(UiContext& ctx) const
{
    // The main id comes from the window's current list, so the answer can change when another list
    // becomes current.
    const auto list = TkdSubscriptionList::current(ctx);
    return list && list->mainSubscriptionId() == subscriptionId;
}

Zaz::ZazContactInfo TkdSubscription::makeContactInfo() const
{
    Zaz::ZazContactInfo info;
    // The subscription's own id goes in here, not the userId field of this record.
    info.userId = subscriptionId;
    // The joined name goes in whole as the first name; no last name is set here.
    info.firstName = fullName;
    info.avatarUrl = avatar.url;
    info.bio = bio;
    info.phoneNumbers.insert(info.phoneNumbers.end(), phoneNumbers.begin(), phoneNumbers.end());
    info.socialIds.insert(info.socialIds.end(), socialIds.begin(), socialIds.end());
    return info;
}

std::shared_ptr<Zaz::ZazContact> TkdSubscription::makeContact(UiContext& ctx) const
{
    Zaz::ZazContact::SyntheticFields fields;
    fields.userId = subscriptionId;
    fields.userInfo = makeContactInfo();
    fields.acl1 = 0;
    return Zaz::ZazContact::synthetic(ctx, std::move(fields));
}

} // namespace TKD
