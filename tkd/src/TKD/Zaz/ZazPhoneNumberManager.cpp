#include "TKD/Zaz/ZazPhoneNumberManager.h"

#include "TKD/UiContext.h"

namespace TKD::Zaz {

ZazPNMNumber ZazPNMNumber::fromNative(const tkd_zaz_PNMNumber& n)
{
    return {n.id,    Tkd::str(n.number), Tkd::str(n.country), Tkd::str(n.international), n.value65, n.type,
            n.state, n.value29};
}

ZazPhoneNumberManager::ZazPhoneNumberManager(UiContext& ctx, tkd_zaz_pnm* handle) : m_ctx(ctx), m_handle(handle)
{
    tkd_zaz_PNMLink link{};
    link.onRequestFailed = ctx.callables.get<&ZazPhoneNumberManager::__onRequestFailed>();
    link.onRequestCompleted = ctx.callables.get<&ZazPhoneNumberManager::__onRequestCompleted>();
    link.onChanged = ctx.callables.get<&ZazPhoneNumberManager::__onChanged>();
    if (m_handle) ctx.zaz.pnm_setLink(m_handle, &link);
    ctx.single<ZazPNMState>().instance = this;
}

ZazPhoneNumberManager::~ZazPhoneNumberManager()
{
    if (ZazPNMState* state = m_ctx.findSingle<ZazPNMState>(); state && state->instance == this)
        state->instance = nullptr;
}

ZazPhoneNumberManager* ZazPhoneNumberManager::instance(UiContext& ctx)
{
    ZazPNMState* state = ctx.findSingle<ZazPNMState>();
    return state ? state->instance : nullptr;
}

ZazPhoneNumberManager::Listener ZazPhoneNumberManager::createListener(
    std::function<void()> onChanged, std::function<void(uint32_t)> onRequestCompleted,
    std::function<void(const Api::ZazError&)> onRequestFailed)
{
    auto l = std::make_shared<ZazPNMListener>();
    l->onChanged = std::move(onChanged);
    l->onRequestCompleted = std::move(onRequestCompleted);
    l->onRequestFailed = std::move(onRequestFailed);
    m_listeners.add(l);
    return l;
}

uint32_t ZazPhoneNumberManager::size() const
{
    return m_handle ? m_ctx.zaz.pnm_size(m_handle) : 0;
}

std::vector<ZazPNMNumber> ZazPhoneNumberManager::numbers() const
{
    std::vector<ZazPNMNumber> out;
    const uint32_t n = size();
    for (uint32_t i = 0; i < n; ++i) out.push_back(ZazPNMNumber::fromNative(m_ctx.zaz.pnm_number(m_handle, i)));
    return out;
}

std::optional<ZazPNMNumber> ZazPhoneNumberManager::findNumber(uint64_t id) const
{
    for (ZazPNMNumber& n : numbers())
        if (n.id == id) return std::move(n);
    return std::nullopt;
}

ZazPNMGroups ZazPhoneNumberManager::loadGroups() const
{
    ZazPNMGroups out;
    for (ZazPNMNumber& n : numbers()) {
        if (n.type == ZazPNMNumber::Converted)
            out.converted.push_back(std::move(n));
        else if (n.isActive())
            out.service.push_back(std::move(n));
        else
            out.released.push_back(std::move(n));
    }
    return out;
}

ZazPNMAssignGroups ZazPhoneNumberManager::loadAssignGroups() const
{
    ZazPNMAssignGroups out;
    for (ZazPNMNumber& n : numbers()) {
        if (!n.isActive()) continue;
        (n.owner == 0 ? out.unassigned : out.assigned).push_back(std::move(n));
    }
    return out;
}

std::vector<ZazPNMNumber> ZazPhoneNumberManager::loadNumbersFor(uint64_t userId) const
{
    std::vector<ZazPNMNumber> out;
    for (ZazPNMNumber& n : numbers())
        if (n.isActive() && n.owner == userId) out.push_back(std::move(n));
    return out;
}

void ZazPhoneNumberManager::tryUpdate()
{
    if (m_handle) m_ctx.zaz.pnm_tryUpdate(m_handle);
}

void ZazPhoneNumberManager::addNumber(const QString& number, bool flag)
{
    if (m_handle) m_ctx.zaz.pnm_addNumber(m_handle, m_ctx.tkd.tmpStr1(number), flag ? 1 : 0);
}

void ZazPhoneNumberManager::saveNumberInfo(uint64_t ownerUserId, uint64_t numberId, const QString& name)
{
    if (m_handle) m_ctx.zaz.pnm_saveNumberInfo(m_handle, numberId, ownerUserId, m_ctx.tkd.tmpStr1(name));
}

void ZazPhoneNumberManager::releaseNumber(uint64_t numberId)
{
    if (m_handle) m_ctx.zaz.pnm_releaseNumber(m_handle, numberId);
}

void ZazPhoneNumberManager::restoreNumber(uint64_t numberId)
{
    if (m_handle) m_ctx.zaz.pnm_restoreNumber(m_handle, numberId);
}

void ZazPhoneNumberManager::onChangedViaRest()
{
    if (m_handle) m_ctx.zaz.pnm_onChangedViaRest(m_handle);
}

bool ZazPhoneNumberManager::isHavePendingRequest() const
{
    return m_handle && m_ctx.zaz.pnm_isHavePendingRequest(m_handle) != 0;
}

uint32_t ZazPhoneNumberManager::failedRequest() const
{
    return m_handle ? m_ctx.zaz.pnm_failedRequest(m_handle) : 0;
}

void ZazPhoneNumberManager::resetError()
{
    if (m_handle) m_ctx.zaz.pnm_resetError(m_handle);
}

bool ZazPhoneNumberManager::isAbleBuyMoreNumbers() const
{
    return m_handle && m_ctx.zaz.pnm_isAbleBuyMoreNumbers(m_handle) != 0;
}

int32_t ZazPhoneNumberManager::slotsCount() const
{
    return m_handle ? m_ctx.zaz.pnm_slotsCount(m_handle) : 0;
}

void ZazPhoneNumberManager::__onRequestFailed(UiContext& ctx, tkd_zaz_error* error)
{
    ZazPhoneNumberManager* m = instance(ctx);
    if (!m) return;
    const Api::ZazError e = Api::ZazError::fromNative(ctx, error);
    m->m_listeners.forEach([&](const Listener& l) {
        if (l->onRequestFailed) l->onRequestFailed(e);
    });
}

void ZazPhoneNumberManager::__onRequestCompleted(UiContext& ctx, uint32_t kind)
{
    if (ZazPhoneNumberManager* m = instance(ctx))
        m->m_listeners.forEach([&](const Listener& l) {
            if (l->onRequestCompleted) l->onRequestCompleted(kind);
        });
}

void ZazPhoneNumberManager::__onChanged(UiContext& ctx)
{
    if (ZazPhoneNumberManager* m = instance(ctx))
        m->m_listeners.forEach([](const Listener& l) {
            if (l->onChanged) l->onChanged();
        });
}

} // namespace TKD::Zaz
