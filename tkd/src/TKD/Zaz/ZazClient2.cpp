/*
 * Builds contacts-list models over the second native client. init() creates that client and the
 * main list; personaContacts() then answers from the main list or the cache and asks the native
 * client only for a persona not cached yet. Without the contactsList hook the lists are null.
 */
#include "TKD/Zaz/ZazClient2.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazModelHooks.h"

namespace TKD::Zaz {

namespace {

QString address(const void* p)
{
    return QString("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

} // namespace

ZazClient2& ZazClient2::instance(UiContext& ctx)
{
    return ctx.single<ZazClient2>();
}

std::shared_ptr<ZazContactsList> ZazClient2::makeList(tkd_zaz_cnl* native)
{
    ZazModelHooks& hooks = ZazModelHooks::of(m_ctx);
    return hooks.contactsList ? hooks.contactsList(m_ctx, native) : nullptr;
}

void ZazClient2::init()
{
    // A second call is reported and leaves the existing client and lists as they are.
    if (m_impl) {
        m_ctx.log.panic("Client2 already inited with " + address(m_impl));
        return;
    }
    m_impl = m_ctx.zaz.cli2_create();
    if (!m_impl) return;
    m_mainNative = m_ctx.zaz.cli2_contacts(m_impl, 0);
    if (m_mainNative) m_mainOwner = m_ctx.zaz.cnl_ownerUID(m_mainNative);
    m_main = makeList(m_mainNative);
}

std::shared_ptr<ZazContactsList> ZazClient2::personaContacts(uint64_t personaId)
{
    if (!m_impl) return nullptr;
    // With main owner 7, ids 0 and 7 both give the main list.
    if (personaId == 0 || (m_mainNative && personaId == m_mainOwner)) return m_main;
    if (auto it = m_byPersona.find(personaId); it != m_byPersona.end()) return it->second;
    tkd_zaz_cnl* native = m_ctx.zaz.cli2_contacts(m_impl, personaId);
    if (!native) return nullptr;
    std::shared_ptr<ZazContactsList> list = makeList(native);
    // A null model is not cached, so the next call tries again.
    if (list) m_byPersona[personaId] = list;
    return list;
}

tkd_zaz_net* ZazClient2::netClient(UiContext& ctx)
{
    ZazClient2* c = ctx.findSingle<ZazClient2>();
    return c && c->m_impl ? ctx.zaz.cli2_netClient(c->m_impl) : nullptr;
}

} // namespace TKD::Zaz
