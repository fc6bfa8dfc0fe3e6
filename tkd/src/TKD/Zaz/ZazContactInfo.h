#pragma once
// TKD::Zaz::ZazContactInfo with its ZazPhoneNumberInfo and ZazSocialIdInfo: a copy of one
// contact-info block of a native contact (names, bio, numbers, social ids). Value records; the
// loads read the native record through the context's bindings. Thread: its UI thread only.
#include "TKD/TkdAvatarInfo.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

// User ids at or above this have bit 56 set: telephone users.
inline constexpr uint64_t kPstnUidBit = uint64_t(1) << 56;

struct ZazPhoneNumberInfo {
    enum Kind : uint32_t { Other = 0, Mobile = 1, Home = 2, Work = 3 };

    uint64_t id = 0; // set by screens only
    uint32_t flags = 0;
    uint32_t kind = Other; // Kind
    QString country;
    QString display;
    QString e164;
    QString international;
    QString local;
    QString raw;
    QString label;

    static std::vector<uint32_t> allTypes() { return {1, 2, 3}; }
    static ZazPhoneNumberInfo create(const tkd_zaz_PhoneNumberInfo& native);
    // A new mobile number without texts.
    static ZazPhoneNumberInfo createNew();
    // The text with every character but the decimal digits removed.
    static QString makeE164(const QString& text);

    // E.164, else international, else raw.
    QString chatNumber() const;
    QString getLabel() const;
    // A copy with another raw value and kind; the parsed forms survive only an unchanged raw value.
    ZazPhoneNumberInfo apply(const QString& newRaw, uint32_t newKind) const;
    bool operator==(const ZazPhoneNumberInfo&) const = default;
};

struct ZazSocialIdInfo {
    uint32_t type = 0;
    QString protocol;
    QString label;
    QString value;

    static ZazSocialIdInfo create(const tkd_zaz_SocialIdInfo& native);
    bool operator==(const ZazSocialIdInfo&) const = default;
};

struct ZazContactInfo {
    uint64_t userId = 0;
    uint64_t groupId = 0; // not 0 for a group
    uint32_t value = 0;   // copied, not interpreted
    QString firstName;
    QString lastName;
    QString avatarUrl;
    QString bio;
    std::vector<ZazPhoneNumberInfo> phoneNumbers;
    std::vector<ZazSocialIdInfo> socialIds;

    bool operator==(const ZazContactInfo&) const = default;
    QString displayName() const;
    // Any name, bio, number or social id (ids and the avatar do not count).
    bool isNotEmpty() const;
    // The avatar URL, the initials of displayName, the service-user flag set, the user id as
    // default picture, no "+N" count.
    TkdAvatarInfo avatarInfo() const;

    void loadFromNative(UiContext& ctx, const tkd_zaz_ContactInfo& record);
    void loadABInfoFromContact(UiContext& ctx, tkd_zaz_cnt* contact);
    // With the UI client's native handle, which decides how many of the user's numbers show.
    void loadUserInfoFromContact(UiContext& ctx, tkd_zaz_cnt* contact);
};

} // namespace TKD::Zaz
