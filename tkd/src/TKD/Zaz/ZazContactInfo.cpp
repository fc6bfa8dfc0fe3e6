/*
 * Turns native number, social-id and contact records into Qt values and picks the texts to show
 * from them. Both contact loads end in loadFromNative() and differ only in the native block they
 * read; the user block is read with the UI client's handle, or null when there is no client.
 */
#include "TKD/Zaz/ZazContactInfo.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazClientContacts.h"
#include "TallikUtils/TextUtils.h"

namespace TKD::Zaz {

// The id is not filled from the native record and keeps its default.
ZazPhoneNumberInfo ZazPhoneNumberInfo::create(const tkd_zaz_PhoneNumberInfo& n)
{
    ZazPhoneNumberInfo out;
    out.flags = n.flags;
    out.kind = n.type;
    out.country = Tkd::str(n.country);
    out.display = Tkd::str(n.display);
    out.e164 = Tkd::str(n.e164);
    out.international = Tkd::str(n.international);
    out.local = Tkd::str(n.local);
    out.raw = Tkd::str(n.raw);
    out.label = Tkd::str(n.label);
    return out;
}

ZazPhoneNumberInfo ZazPhoneNumberInfo::createNew()
{
    ZazPhoneNumberInfo out;
    out.kind = Mobile;
    return out;
}

// Keeps the ASCII digits only, in order: "+1 (555) 010" becomes "1555010". The plus sign goes too,
// no country code is added, and text without digits gives an empty string.
QString ZazPhoneNumberInfo::makeE164(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') out.append(c);
    return out;
}

QString ZazPhoneNumberInfo::chatNumber() const
{
    if (!e164.isEmpty()) return e164;
    if (!international.isEmpty()) return international;
    // The last resort, as typed; it may be empty as well.
    return raw;
}

QString ZazPhoneNumberInfo::getLabel() const
{
    // A label of its own wins over the kind, even for a known kind.
    if (!label.isEmpty()) return label;
    switch (kind) {
    case Mobile: return QStringLiteral("Mobile");
    case Home: return QStringLiteral("Home");
    case Work: return QStringLiteral("Work");
    default: return QStringLiteral("Phone");
    }
}

ZazPhoneNumberInfo ZazPhoneNumberInfo::apply(const QString& newRaw, uint32_t newKind) const
{
    ZazPhoneNumberInfo out;
    out.id = id;
    out.label = label;
    out.kind = newKind;
    out.raw = newRaw;
    // The parsed forms belong to the old text, so they are kept only while the text is the same,
    // as when just the kind changes. For new text they stay empty, display shows what was typed,
    // and chatNumber() falls back to raw.
    if (newRaw == raw) {
        out.flags = flags;
        out.country = country;
        out.display = display;
        out.e164 = e164;
        out.international = international;
        out.local = local;
    } else {
        out.display = newRaw;
    }
    return out;
}

ZazSocialIdInfo ZazSocialIdInfo::create(const tkd_zaz_SocialIdInfo& n)
{
    return {n.type, Tkd::str(n.protocol), Tkd::str(n.label), Tkd::str(n.value)};
}

QString ZazContactInfo::displayName() const
{
    // A missing part leaves no stray space: "Ann" and "" give "Ann".
    if (lastName.isEmpty()) return firstName;
    if (firstName.isEmpty()) return lastName;
    return firstName + u' ' + lastName;
}

// Ids and the avatar URL do not count as content.
bool ZazContactInfo::isNotEmpty() const
{
    return !firstName.isEmpty() || !lastName.isEmpty() || !bio.isEmpty() || !phoneNumbers.empty() || !socialIds.empty();
}

TkdAvatarInfo ZazContactInfo::avatarInfo() const
{
    return {avatarUrl, TallikUtils::TextUtils::extractInitials(displayName()), true, int64_t(userId), -1};
}

void ZazContactInfo::loadFromNative(UiContext& ctx, const tkd_zaz_ContactInfo& r)
{
    userId = r.userId;
    groupId = r.extra;
    value = r.kind;
    firstName = Tkd::str(r.firstName);
    lastName = Tkd::str(r.lastName);
    avatarUrl = Tkd::str(r.avatarUrl);
    bio = Tkd::str(r.bio);
    // Cleared before the early return, so loading again neither appends to the old lists nor
    // leaves them behind.
    phoneNumbers.clear();
    socialIds.clear();
    if (!r.source) return; // counts without an object to read them from
    for (uint32_t i = 0; i < r.numbersCount; ++i)
        phoneNumbers.push_back(ZazPhoneNumberInfo::create(ctx.zaz.cni_number(r.source, i)));
    for (uint32_t i = 0; i < r.socialIdsCount; ++i)
        socialIds.push_back(ZazSocialIdInfo::create(ctx.zaz.cni_socialId(r.source, i)));
}

void ZazContactInfo::loadABInfoFromContact(UiContext& ctx, tkd_zaz_cnt* contact)
{
    loadFromNative(ctx, ctx.zaz.cnt_abInfo(contact));
}

void ZazContactInfo::loadUserInfoFromContact(UiContext& ctx, tkd_zaz_cnt* contact)
{
    const ZazClient* client = uiClient(ctx);
    loadFromNative(ctx, ctx.zaz.cnt_userInfo(contact, client ? client->handle() : nullptr));
}

} // namespace TKD::Zaz
