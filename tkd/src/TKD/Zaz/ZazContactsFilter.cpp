/*
 * Drives one native contacts filter and passes its events on to the model's listeners. create ties
 * the two together by an id: the native side sends that id back with each event, and a static
 * callback uses it to find the model in the context's instance list. Calls in the other direction
 * go straight through the handle. The handle is null for an empty filter and after destroy; simple
 * queries then give fixed answers and the switches do nothing.
 */
#include "TKD/Zaz/ZazContactsFilter.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"

namespace TKD::Zaz {

std::shared_ptr<ZazContactsFilter> ZazContactsFilter::create(UiContext& ctx, tkd_zaz_cnf* handle)
{
    auto model = std::make_shared<ZazContactsFilter>(ctx, handle);
    if (!handle) return model;
    auto& instances = ctx.single<ZazContactsFilterState>().instances;
    tkd_zaz_ContactsFilterLink link{};
    // The id is the count before this model is added, and byIndex later searches by it. If count
    // gives 2, events arrive with index 2, so no other model may be added between this line and
    // add.
    link.refId = instances.count();
    link.onContactAdded = ctx.callables.get<&ZazContactsFilter::_onContactAdded>();
    link.onContactChanged = ctx.callables.get<&ZazContactsFilter::_onContactChanged>();
    link.onContactRemoved = ctx.callables.get<&ZazContactsFilter::_onContactRemoved>();
    link.onSourceReady = ctx.callables.get<&ZazContactsFilter::_onSourceReady>();
    link.onSuggestionsUpdated = ctx.callables.get<&ZazContactsFilter::_onSuggestionsUpdated>();
    ctx.zaz.cnf_setLink(handle, &link);
    instances.add(model);
    return model;
}

int32_t ZazContactsFilter::getRefId() const
{
    return m_handle ? m_ctx.zaz.cnf_getRefId(m_handle) : -1;
}

void ZazContactsFilter::setRefId(int32_t id)
{
    if (m_handle) m_ctx.zaz.cnf_setRefId(m_handle, id);
}

void ZazContactsFilter::setFilter(uint32_t mode, const QString& text, bool force)
{
    if (!m_handle) {
        m_ctx.log.panic("Try set nil filter");
        return;
    }
    m_mode = mode;
    m_text = text;
    // The native filter is initialised once, and cnf_init takes no force argument. On a new filter
    // setFilter(1, text, true) goes to cnf_init; the same call again goes to cnf_setFilter with
    // force 1.
    if (m_initialised) {
        m_ctx.zaz.cnf_setFilter(m_handle, mode, m_ctx.tkd.tmpStr1(text), force ? 1 : 0);
    } else {
        m_ctx.zaz.cnf_init(m_handle, mode, m_ctx.tkd.tmpStr1(text));
        m_initialised = true;
    }
    // Comes last, so listeners that read mode() or text() see the new values.
    onListUpdated();
}

uint32_t ZazContactsFilter::size() const
{
    return m_handle ? m_ctx.zaz.cnf_size(m_handle) : 0;
}

std::shared_ptr<ZazContact> ZazContactsFilter::contactAt(uint32_t index, bool keep)
{
    // size() is 0 for an empty filter, so a loop over it does not get here. A direct call gets a
    // dummy contact, not null.
    if (!m_handle) {
        m_ctx.log.panic(QString("Try get %1 contact from nil filter").arg(index));
        return ZazContact::dummy(m_ctx);
    }
    auto contact = std::make_shared<ZazContact>(m_ctx, m_ctx.zaz.cnf_contact(m_handle, index));
    if (keep) m_ctx.gc.addContact(contact);
    return contact;
}

std::shared_ptr<ZazContact> ZazContactsFilter::at(uint32_t index)
{
    return contactAt(index, true);
}

std::shared_ptr<ZazContact> ZazContactsFilter::localObjAt(uint32_t index)
{
    return contactAt(index, false);
}

void ZazContactsFilter::turnWithGroups(bool on)
{
    if (m_handle) m_ctx.zaz.cnf_turnWithGroups(m_handle, on ? 1 : 0);
}

void ZazContactsFilter::turnSelfContact(bool on)
{
    if (m_handle) m_ctx.zaz.cnf_turnSelfContact(m_handle, on ? 1 : 0);
}

void ZazContactsFilter::turnWithDuplicates()
{
    if (m_handle) m_ctx.zaz.cnf_turnWithDuplicates(m_handle);
}

void ZazContactsFilter::turnGroupsOnly()
{
    if (m_handle) m_ctx.zaz.cnf_turnGroupsOnly(m_handle);
}

void ZazContactsFilter::addIgnoreUID(uint64_t userId)
{
    if (m_handle) m_ctx.zaz.cnf_addIgnoreUID(m_handle, userId);
}

void ZazContactsFilter::resetIgnoreUIDs()
{
    if (m_handle) m_ctx.zaz.cnf_resetIgnoreUIDs(m_handle);
}

bool ZazContactsFilter::isSuggestionsReady() const
{
    // An empty filter counts as ready, so a caller waiting for suggestions does not wait on it for
    // ever.
    return !m_handle || m_ctx.zaz.cnf_isSuggestionsReady(m_handle) != 0;
}

uint64_t ZazContactsFilter::personaUID() const
{
    return m_handle ? m_ctx.zaz.cnf_personaUID(m_handle) : 0;
}

void ZazContactsFilter::destroy()
{
    if (m_handle) {
        // Unregistered before the native filter goes, so the instance list does not keep a model
        // over a destroyed handle. A second destroy finds the handle null and does nothing.
        m_ctx.single<ZazContactsFilterState>().instances.remove(*this);
        m_ctx.zaz.cnf_destroy(m_handle);
    }
    m_handle = nullptr;
}

std::shared_ptr<ZazContactsFilter> ZazContactsFilter::byIndex(UiContext& ctx, const char* callback, int32_t index)
{
    auto model = ctx.single<ZazContactsFilterState>().instances.tryByRef(index);
    if (!model) ctx.log.panic(QString("ZazContactsFilter.%1(%2)").arg(callback).arg(index));
    return model;
}

void ZazContactsFilter::_onContactAdded(UiContext& ctx, int32_t index, tkd_zaz_cnt* contact)
{
    // m shares ownership during the call, so the model stays alive even if a listener destroys the
    // filter.
    if (auto m = byIndex(ctx, "_onContactAdded", index)) m->onContactAdded(contact);
}

void ZazContactsFilter::_onContactChanged(UiContext& ctx, int32_t index, tkd_zaz_cnt* contact)
{
    if (auto m = byIndex(ctx, "_onContactChanged", index)) m->onContactChanged(contact);
}

void ZazContactsFilter::_onContactRemoved(UiContext& ctx, int32_t index, tkd_zaz_cnt* contact)
{
    if (auto m = byIndex(ctx, "_onContactRemoved", index)) m->onContactRemoved(contact);
}

void ZazContactsFilter::_onSourceReady(UiContext& ctx, int32_t index)
{
    if (auto m = byIndex(ctx, "_onSourceReady", index)) m->onSourceReady();
}

void ZazContactsFilter::_onSuggestionsUpdated(UiContext& ctx, int32_t index)
{
    // New suggestions are told as a list update, the same signal setFilter gives.
    if (auto m = byIndex(ctx, "_onSuggestionsUpdated", index)) m->onListUpdated();
}

} // namespace TKD::Zaz
