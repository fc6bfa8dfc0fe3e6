/*
 * Copies a native contact's fields into a snapshot, from which most answers come; connection
 * status, resolved state and the native user are asked for anew on each call. Until a load has
 * run, a contact over a handle holds only defaults, while a synthetic one has its fields from the
 * start.
 */
#include "TKD/Zaz/ZazContact.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazClientContacts.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TallikUtils/TextUtils.h"

#include <QHash>

#include <functional>

namespace TKD::Zaz {

std::shared_ptr<ZazContact> ZazContact::synthetic(UiContext& ctx, SyntheticFields f)
{
    auto c = std::make_shared<ZazContact>(ctx, nullptr);
    // Makes isValidObj() and isResolved() true although there is no handle.
    c->m_synthetic = true;
    c->m_userId = f.userId;
    c->m_flags = f.flags;
    c->m_acl1 = f.acl1;
    c->m_displayName = std::move(f.displayName);
    c->m_avatarUrl = std::move(f.avatar);
    c->m_defaultNumber = std::move(f.defaultNumber);
    c->m_callNumber = std::move(f.callNumber);
    if (f.abInfo) c->m_abInfo = std::move(*f.abInfo);
    if (f.userInfo) c->m_userInfo = std::move(*f.userInfo);
    return c;
}

void ZazContact::loadShortInfo(const ZazContactsFilter* filter)
{
    if (!m_handle) {
        m_ctx->log.panic("ZazContact.loadShortInfo contact is NULL");
        return;
    }
    const tkd_zaz_ShortContactInfo s = m_ctx->zaz.cnt_shortInfo(m_handle, filter ? filter->handle() : nullptr);
    m_abId = s.id;
    m_userId = s.userId;
    m_flags = s.flags;
    m_acl1 = s.acl;
    m_numbersCount = s.numbersCount;
    m_sortKey = Tkd::str(s.key);
    m_displayName = Tkd::str(s.name);
    m_avatarUrl = Tkd::str(s.avatar);
    m_defaultNumber = Tkd::str(s.display);
    m_callNumber = Tkd::str(s.callNumber);
}

void ZazContact::loadFullInfo()
{
    if (!m_handle) {
        m_ctx->log.panic("ZazContact.loadFullInfo contact is NULL");
        return;
    }
    // Runs without a filter, so a default number that an earlier load took from a filter is
    // overwritten.
    loadShortInfo();
    m_abInfo.loadABInfoFromContact(*m_ctx, m_handle);
    m_userInfo.loadUserInfoFromContact(*m_ctx, m_handle);
}

ZazContactInfo ZazContact::loadUserInfo() const
{
    ZazContactInfo out;
    if (m_handle) out.loadUserInfoFromContact(*m_ctx, m_handle);
    return out;
}

bool ZazContact::isResolved() const
{
    if (!m_handle) return m_synthetic;
    return m_ctx->zaz.cnt_isResolved(m_handle) != 0;
}

uint32_t ZazContact::connectionStatus() const
{
    return m_handle ? m_ctx->zaz.cnt_connectionStatus(m_handle) : 0;
}

tkd_zaz_user* ZazContact::userImpl() const
{
    return m_handle ? m_ctx->zaz.cnt_user(m_handle) : nullptr;
}

std::optional<ZazPhoneNumberInfo> ZazContact::number(size_t index) const
{
    const auto& numbers = info().phoneNumbers;
    if (index >= numbers.size()) return std::nullopt;
    return numbers[index];
}

QString ZazContact::reachNumber() const
{
    if (!m_callNumber.isEmpty()) return m_callNumber;
    const std::optional<ZazPhoneNumberInfo> first = number(0);
    return first ? first->chatNumber() : QString();
}

bool ZazContact::isSelfPersonaContact() const
{
    // Telephone users and id 0 are ruled out before the client is looked up.
    if (!isTallik()) return false;
    const ZazClient* client = uiClient(*m_ctx);
    return client && client->findPersona(m_userId) != nullptr;
}

// With an address-book id here, only that id counts; user ids are compared when it is 0. A contact
// with neither id is not the same as any contact, itself included.
bool ZazContact::isSame(const ZazContact& other) const
{
    if (m_abId != 0) return other.m_abId == m_abId;
    return m_userId != 0 && other.m_userId == m_userId;
}

size_t ZazContact::sameContactHash() const
{
    // The prefixes keep the two kinds of id apart: address-book id 5 hashes "i5" and user id 5
    // hashes "u5". With neither id the object's address is hashed, which fits isSame().
    if (m_abId != 0) return qHash(QString("i%1").arg(m_abId));
    if (m_userId != 0) return qHash(QString("u%1").arg(m_userId));
    return std::hash<const void*>()(this);
}

uint64_t ZazContact::avatarDefaultIndex() const
{
    if (isTallik()) return m_userId;
    // A telephone user with address-book id 12 gets 12, not its user id.
    if (m_abId != 0) return m_abId;
    if (m_userId != 0 && (m_flags & kCallNumberE164) != 0) return m_userId;
    return 2;
}

TkdAvatarInfo ZazContact::avatarInfo() const
{
    return {m_avatarUrl, TallikUtils::TextUtils::extractInitials(m_displayName), isTallik(),
            int64_t(avatarDefaultIndex()), -1};
}

} // namespace TKD::Zaz
