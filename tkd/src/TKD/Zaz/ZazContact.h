#pragma once
// TKD::Zaz::ZazContact: the UI's picture of one contact: a snapshot of the native contact's short
// fields and its two info blocks, copied by the load operations. Models handed out by lists and
// filters keep their native contact alive through the context's collector. Shared by its holders;
// the context outlives it. Thread: its UI thread only.
#include "TKD/Zaz/ZazContactInfo.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazContactsFilter;

class ZazContact {
public:
    // Flag bits the UI reads.
    static constexpr uint32_t kSuggestion = 1;
    static constexpr uint32_t kVerified = 2;
    static constexpr uint32_t kFavorite = 4;
    static constexpr uint32_t kInAddressBook = 8;
    static constexpr uint32_t kCallNumberE164 = 0x10000;

    // The given fields of a contact without a native object; the rest at their defaults.
    struct SyntheticFields {
        std::optional<ZazContactInfo> abInfo;
        uint64_t acl1 = 0;
        QString avatar;
        QString callNumber;
        QString defaultNumber;
        QString displayName;
        uint32_t flags = 0;
        uint64_t userId = 0;
        std::optional<ZazContactInfo> userInfo;
    };

    // Over the native contact; the null handle gives the empty contact.
    ZazContact(UiContext& ctx, tkd_zaz_cnt* handle) : m_ctx(&ctx), m_handle(handle) {}
    static std::shared_ptr<ZazContact> empty(UiContext& ctx) { return std::make_shared<ZazContact>(ctx, nullptr); }
    static std::shared_ptr<ZazContact> dummy(UiContext& ctx) { return empty(ctx); }
    static std::shared_ptr<ZazContact> synthetic(UiContext& ctx, SyntheticFields fields);

    // Service users have ids 1 .. 2^56-1; telephone users have bit 56 set.
    static bool isTallikUid(uint64_t uid) { return uid != 0 && uid < kPstnUidBit; }

    tkd_zaz_cnt* handle() const { return m_handle; }
    bool isValidObj() const { return m_handle != nullptr || m_synthetic; }

    // The short fields; with a filter whose text looks like a number, its match as default number.
    void loadShortInfo(const ZazContactsFilter* filter = nullptr);
    void loadFullInfo();
    // The native user block, leaving this snapshot as it is.
    ZazContactInfo loadUserInfo() const;

    bool isTallik() const { return isTallikUid(m_userId); }
    bool isInAddressBook() const { return m_abId != 0 || (m_flags & kInAddressBook) != 0; }
    bool isResolved() const;
    uint32_t connectionStatus() const;
    tkd_zaz_user* userImpl() const;

    // From the info source: the user block when it has a user id, else the address-book block; a
    // number the service suggested (no user, address-book entry or group) shows its user block.
    const ZazContactInfo& info() const { return m_userInfo.userId != 0 || holdsNumberOnly() ? m_userInfo : m_abInfo; }
    bool holdsNumberOnly() const
    {
        return m_userId == 0 && !isInAddressBook() && m_abInfo.userId == 0 && m_userInfo.groupId == 0 &&
               !m_userInfo.phoneNumbers.empty();
    }
    const QString& bio() const { return info().bio; }
    bool isGroup() const { return info().groupId != 0; }
    std::optional<ZazPhoneNumberInfo> number(size_t index) const;
    size_t totalNumbers() const { return info().phoneNumbers.size(); }

    // A service user who is one of the UI client's personas.
    bool isSelfPersonaContact() const;
    bool isSame(const ZazContact& other) const;
    size_t sameContactHash() const;
    QString callNumberE164() const { return ZazPhoneNumberInfo::makeE164(m_callNumber); }
    // The number that reaches the contact: its call number, else the chat number of the first
    // number its info holds (full info loaded); empty when it has none.
    QString reachNumber() const;
    // The default picture of the avatar: the user id of a service user, else the address-book
    // id, else a telephone user id whose call number is E.164, else 2.
    uint64_t avatarDefaultIndex() const;
    // The avatar URL, the initials of the display name, isTallik, avatarDefaultIndex, no "+N" count.
    TkdAvatarInfo avatarInfo() const;

    uint64_t abId() const { return m_abId; }
    uint64_t userId() const { return m_userId; }
    uint32_t flags() const { return m_flags; }
    uint64_t acl1() const { return m_acl1; }
    uint32_t numbersCount() const { return m_numbersCount; }
    const QString& sortKey() const { return m_sortKey; }
    const QString& displayName() const { return m_displayName; }
    const QString& avatarUrl() const { return m_avatarUrl; }
    const QString& defaultNumber() const { return m_defaultNumber; }
    const QString& callNumber() const { return m_callNumber; }
    const ZazContactInfo& abInfo() const { return m_abInfo; }
    const ZazContactInfo& userInfo() const { return m_userInfo; }
    bool isSynthetic() const { return m_synthetic; }

private:
    UiContext* m_ctx;
    tkd_zaz_cnt* m_handle;
    uint64_t m_abId = 0;
    uint64_t m_userId = 0;
    uint32_t m_flags = 0;
    uint64_t m_acl1 = 0;
    uint32_t m_numbersCount = 0;
    QString m_sortKey;
    QString m_displayName;
    QString m_avatarUrl;
    QString m_defaultNumber;
    QString m_callNumber;
    ZazContactInfo m_abInfo;
    ZazContactInfo m_userInfo;
    bool m_synthetic = false;
};

} // namespace TKD::Zaz
