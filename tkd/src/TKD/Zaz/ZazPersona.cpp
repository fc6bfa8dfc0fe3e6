#include "TKD/Zaz/ZazPersona.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazModelHooks.h"
#include "TKD/Zaz/ZazUser.h"

namespace TKD::Zaz {

ZazPersona::ZazPersona(UiContext& ctx, tkd_zaz_per* handle) : m_ctx(&ctx), m_handle(handle)
{
    if (m_handle) m_uid = ctx.zaz.per_uid(m_handle);
    makeLists();
}

void ZazPersona::makeLists()
{
    UiContext& ctx = *m_ctx;
    ZazModelHooks& hooks = ZazModelHooks::of(ctx);
    tkd_zaz_per* p = m_handle;
    if (hooks.usersList) m_usersList = hooks.usersList(ctx, p ? ctx.zaz.per_usersList(p) : nullptr);
    if (hooks.contactsList) m_contactsList = hooks.contactsList(ctx, p ? ctx.zaz.per_contacts(p) : nullptr);
    if (hooks.chatsList) m_chatsList = hooks.chatsList(ctx, p ? ctx.zaz.per_chatsList(p) : nullptr);
    if (hooks.phoneHistory) m_phoneHistory = hooks.phoneHistory(ctx, p ? ctx.zaz.per_phoneHistory(p) : nullptr);
    if (hooks.meetings) m_meetings = hooks.meetings(ctx, p ? ctx.zaz.per_meetings(p) : nullptr, m_uid);
}

tkd_zaz_user* ZazPersona::userImpl() const
{
    return m_handle ? m_ctx->zaz.per_user(m_handle) : nullptr;
}

std::shared_ptr<ZazUser> ZazPersona::user() const
{
    // The persona's own user carries the persona's user id (0, the empty user, for the empty persona).
    return std::make_shared<ZazUser>(*m_ctx, userImpl(), m_uid);
}

std::shared_ptr<ZazContact> ZazPersona::contact() const
{
    if (!m_handle) return ZazContact::dummy(*m_ctx);
    const std::shared_ptr<ZazContactsList> list =
        m_contactsList ? m_contactsList : ZazContactsList::fromImpl(*m_ctx, m_ctx->zaz.per_contacts(m_handle));
    return list->needForUser(m_uid);
}

} // namespace TKD::Zaz
