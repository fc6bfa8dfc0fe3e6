/*
 * Moves one telephone number between its packet group, its profile form and this record, and
 * answers which text to show and whether given digits mean this number. Matching looks at e164
 * alone, which is why read fills it from the international form when the packet has none.
 */
#include "ZAZ/UI/Numbers/PhoneNumberInfo.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"
#include "ZAZ/PhoneUID.h"
#include "ZAZ/KVGroupReader.h"

namespace ZAZ::UI {

// Entries missing from the group leave their members as they were, so a record used before keeps
// old values. An old e164 would also prevent the derivation at the end.
void PhoneNumberInfo::read(UCP::PKT::KVCursor& cursor, bool skipGroupEnd)
{
    KVGroupReader::read(cursor, true, skipGroupEnd, [this](const UCP::PKT::KVCursor& c) {
        switch (c.id()) {
        case KeyRaw: c.copyString(raw); break;
        case KeyE164: c.copyString(e164); break;
        case KeyCountry: c.copyString(country); break;
        case KeyInternational: c.copyString(international); break;
        case KeyLocal: c.copyString(local); break;
        case KeyLabel: c.copyString(label); break;
        case KeyFlags: flags = c.getU32(); break;
        case KeyType: type = c.getU32(); break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08X in phone number info", c.key()); break;
        }
    });
    // "+1 212-555-0100" gives "12125550100". Whether a '+' was there does not matter here, so the
    // result of digitsOf is ignored.
    if (e164.empty() && !international.empty()) digitsOf(e164, international);
}

void PhoneNumberInfo::write(UCP::PKT::KVPacket& p) const
{
    p.addU32(KeyFlags, flags);
    p.addU32(KeyType, type);
    // The record itself stays unchanged, but one with an empty country reads back as "US" after a
    // write.
    p.addString(KeyCountry, country.empty() ? Utils::StrSlice(kDefaultRegion) : Utils::StrSlice(country));
    p.addString(KeyRaw, raw);
    p.addString(KeyLabel, label);
    p.addString(KeyE164, e164);
    p.addString(KeyInternational, international);
    p.addString(KeyLocal, local);
}

// Falls back to the other form, then raw, then e164, so the result is empty only if all four are.
// An empty country does not count as home, even for an empty region. The reference points into
// this record and is good only while the record lives unchanged.
const std::string& PhoneNumberInfo::displayForm(Utils::StrSlice region) const noexcept
{
    const bool home = !country.empty() && Utils::StrSlice(country) == region;
    const std::string& first = home ? local : international;
    const std::string& second = home ? international : local;
    if (!first.empty()) return first;
    if (!second.empty()) return second;
    if (!raw.empty()) return raw;
    return e164;
}

bool PhoneNumberInfo::matches(Utils::StrSlice text, bool exact) const noexcept
{
    const std::string_view e = e164;
    if (e == text.view()) return true;
    if (exact) return false;
    const std::string_view code = kDefaultCallingCode;
    // With e164 "12125550100" and text "2125550100" the lengths fit (11 = 1 + 10), the code "1"
    // leads and the rest is equal, so it matches. The length test also keeps substr within range,
    // which matters in a noexcept method.
    return e.size() == code.size() + text.view().size() && e.starts_with(code) && e.substr(code.size()) == text.view();
}

uint32_t PhoneNumberInfo::typeFromString(Utils::StrSlice text) noexcept
{
    return SocialInfo::numberKind(text);
}

// The type is not copied in either direction, so a number that went through a profile comes back
// as Unknown.
PhoneNumberInfo PhoneNumberInfo::fromProfile(const SocialInfo::Phone& p)
{
    PhoneNumberInfo n;
    n.country = p.country;
    n.raw = p.extra;
    n.e164 = p.e164;
    n.international = p.global;
    n.local = p.local;
    n.label = p.name;
    n.flags = p.flags;
    return n;
}

SocialInfo::Phone PhoneNumberInfo::toProfile() const
{
    SocialInfo::Phone p;
    p.country = country;
    p.extra = raw;
    p.e164 = e164;
    p.global = international;
    p.local = local;
    p.name = label;
    p.flags = flags;
    return p;
}

bool PhoneNumberInfo::digitsOf(std::string& out, Utils::StrSlice text)
{
    return phoneDigits(out, text);
}

} // namespace ZAZ::UI
