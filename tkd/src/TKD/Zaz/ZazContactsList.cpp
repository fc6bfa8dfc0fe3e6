/*
 * Finds, creates and saves contacts through one native contacts list and hands out models over the
 * results. Contacts that the native calls return pass through adopt, which loads them and gives
 * them to the context's collector. Contact data going the other way is first rebuilt as a native
 * info object by makeNativeInfo, used for one call and then released. Events come back with the id
 * set in create, and byIndex turns that id into the model. Filters made here are separate models
 * with their own link and id.
 */
#include "TKD/Zaz/ZazContactsList.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"

namespace TKD::Zaz {

namespace {

// Hexadecimal without padding: address 255 gives 0xff.
QString ptrText(const void* p)
{
    return QString("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

} // namespace

ZazContactsList::ZazContactsList(UiContext& ctx, tkd_zaz_cnl* handle) : ZazAContactsList(ctx), m_handle(handle)
{
    if (!handle)
        m_ctx.log.warning("Create nil contacts list");
    else
        m_ctx.log.warning("Create " + ptrText(handle) + " contacts list");
}

std::shared_ptr<ZazContactsList> ZazContactsList::create(UiContext& ctx, tkd_zaz_cnl* handle)
{
    auto model = std::make_shared<ZazContactsList>(ctx, handle);
    // An empty list leaves before linking, so it gets no events and no place among the instances.
    if (!handle) return model;
    auto& instances = ctx.single<ZazContactsListState>().instances;
    tkd_zaz_ContactsListLink link{};
    // Read before add, because byIndex and fromImpl look the model up by this id.
    link.refId = instances.count();
    link.onContactAdded = ctx.callables.get<&ZazContactsList::_onContactAdded>();
    link.onContactChanged = ctx.callables.get<&ZazContactsList::_onContactChanged>();
    link.onContactRemoved = ctx.callables.get<&ZazContactsList::_onContactRemoved>();
    link.onContactsReady = ctx.callables.get<&ZazContactsList::_onContactsReady>();
    ctx.zaz.cnl_setLink(handle, &link);
    instances.add(model);
    return model;
}

std::shared_ptr<ZazContactsList> ZazContactsList::fromImpl(UiContext& ctx, tkd_zaz_cnl* handle)
{
    if (handle) {
        const int32_t id = ctx.zaz.cnl_refId(handle);
        // -1 means the native list carries no id, so there is nothing to look up. With id 3 and a
        // model registered at 3, that model is returned; calling create instead would link a
        // second model to the same list.
        if (id != -1) {
            // A stale id (no model at it) gets a new model.
            if (auto known = ctx.single<ZazContactsListState>().instances.tryByRef(id)) {
                ctx.log.debug("Reuse contacts list " + ptrText(handle) + " with ref id " + QString::number(id));
                return known;
            }
        }
        ctx.log.debug("Create new contacts list " + ptrText(handle));
    }
    return create(ctx, handle);
}

int32_t ZazContactsList::getRefId() const
{
    return m_handle ? m_ctx.zaz.cnl_refId(m_handle) : -1;
}

// addRef tells the collector whether to take a native reference of its own: false when the call
// that gave the contact already handed one over, true otherwise. A wrong value would leak the
// contact or release it too early. loadFullInfo runs first, so the caller gets a filled model.
std::shared_ptr<ZazContact> ZazContactsList::adopt(tkd_zaz_cnt* contact, bool addRef)
{
    auto model = std::make_shared<ZazContact>(m_ctx, contact);
    model->loadFullInfo();
    m_ctx.gc.addContact(model, addRef);
    return model;
}

std::shared_ptr<ZazContact> ZazContactsList::needForUser(uint64_t userId)
{
    if (!m_handle) {
        m_ctx.log.panic("Request user contact of nil contacts list");
        return ZazContact::dummy(m_ctx);
    }
    // The native call's reference is the one the collector holds.
    return adopt(m_ctx.zaz.cnl_needForUser(m_handle, userId), false);
}

std::shared_ptr<ZazContact> ZazContactsList::findByUID(uint64_t userId)
{
    // An empty list answers with a dummy contact, not null, and unlike needForUser logs nothing.
    if (!m_handle) return ZazContact::dummy(m_ctx);
    return adopt(m_ctx.zaz.cnl_findByUID(m_handle, userId), true);
}

std::shared_ptr<ZazContact> ZazContactsList::findForNumber(const QString& number)
{
    if (!m_handle) return ZazContact::dummy(m_ctx);
    return adopt(m_ctx.zaz.cnl_findForPhoneNumber(m_handle, m_ctx.tkd.tmpStr1(number)), true);
}

tkd_zaz_cni* ZazContactsList::makeNativeInfo(const ZazContactInfo& info)
{
    auto& zaz = m_ctx.zaz;
    Tkd& tkd = m_ctx.tkd;
    tkd_zaz_cni* ni = zaz.cni_create();
    // Ids from 2^56 up belong to telephone users and are not written to the native info. For
    // example, 42 is set, while 2^56 + 42 is left out.
    if (info.userId < kPstnUidBit) zaz.cni_setUserId(ni, info.userId);
    zaz.cni_swapFirstName(ni, tkd.tmpStr1(info.firstName));
    zaz.cni_swapLastName(ni, tkd.tmpStr1(info.lastName));
    zaz.cni_swapBIO(ni, tkd.tmpStr1(info.bio));
    zaz.cni_swapAvatarURL(ni, tkd.tmpStr1(info.avatarUrl));
    // One native number object serves the whole loop. Each field set below is written on every
    // round, even when its text is empty, so nothing of the previous number stays; a field written
    // only under a condition would carry over.
    tkd_zaz_pni* pn = zaz.pni_create();
    for (const ZazPhoneNumberInfo& n : info.phoneNumbers) {
        QString raw = n.raw;
        // A missing raw value is filled from the first of these forms that has text. With raw and
        // e164 empty and international set, international is used and local is not looked at.
        for (const QString* form : {&n.e164, &n.international, &n.local})
            if (raw.isEmpty()) raw = *form;
        zaz.pni_swapCountry(pn, tkd.tmpStr1(n.country));
        zaz.pni_swapRaw(pn, tkd.tmpStr1(raw));
        zaz.pni_swapE164(pn, tkd.tmpStr1(n.e164));
        zaz.pni_swapInternational(pn, tkd.tmpStr1(n.international));
        zaz.pni_swapLocal(pn, tkd.tmpStr1(n.local));
        zaz.pni_setType(pn, n.kind);
        zaz.pni_setFlagsValue(pn, n.flags);
        zaz.cni_addPhoneNumber(ni, pn);
    }
    zaz.pni_delete(pn);
    // The same scheme for social ids: one object, refilled on each round and deleted after the
    // loop.
    tkd_zaz_sid* sid = zaz.sid_create();
    for (const ZazSocialIdInfo& s : info.socialIds) {
        zaz.sid_setType(sid, s.type);
        zaz.sid_swapProtocol(sid, tkd.tmpStr1(s.protocol));
        zaz.sid_swapLabel(sid, tkd.tmpStr1(s.label));
        zaz.sid_swapValue(sid, tkd.tmpStr1(s.value));
        zaz.cni_addSocialId(ni, sid);
    }
    zaz.sid_delete(sid);
    return ni;
}

std::shared_ptr<ZazContact> ZazContactsList::createContact(const ZazContactInfo& info)
{
    tkd_zaz_cni* ni = makeNativeInfo(info);
    tkd_zaz_cnt* contact = m_ctx.zaz.cnl_createContact(m_handle, ni);
    // The info has served its one call. The contact is a separate object, adopted afterwards with
    // a reference of the collector's own.
    m_ctx.zaz.cni_release(ni);
    return adopt(contact, true);
}

void ZazContactsList::saveContactInfo(uint64_t abId, const ZazContactInfo& info)
{
    tkd_zaz_cni* ni = makeNativeInfo(info);
    m_ctx.zaz.cnl_saveContact(m_handle, abId, ni);
    m_ctx.zaz.cni_release(ni);
}

void ZazContactsList::removeFromAdressBook(uint64_t abId)
{
    m_ctx.zaz.cnl_removeFromAdressBook(m_handle, abId);
}

bool ZazContactsList::isInAddressBook(uint64_t userId) const
{
    // Only an answer of 1 counts as yes; other values, and an empty list, give false.
    return m_handle && m_ctx.zaz.ph_isInAddressBook(m_handle, userId) == 1;
}

bool ZazContactsList::isInMyGroups(uint64_t userId) const
{
    return m_handle && m_ctx.zaz.ph_isInMyGroups(m_handle, userId) == 1;
}

void ZazContactsList::setFavorite(uint64_t abId, bool on)
{
    m_ctx.zaz.cnl_setFavorite(m_handle, abId, on ? 1 : 0);
}

std::shared_ptr<ZazContact> ZazContactsList::requestToConnect(tkd_zaz_cnt* contact)
{
    if (!m_handle) return nullptr;
    tkd_zaz_cnt* made = m_ctx.zaz.cnl_requestToConnect(m_handle, contact);
    // Null, or the very contact passed in, means that the request made no new contact. Adopting
    // only a different one also avoids a second model over the contact the caller already has.
    if (!made || made == contact) return nullptr;
    return adopt(made, true);
}

void ZazContactsList::applyConnectRequest(tkd_zaz_cnt* contact, bool accept)
{
    if (!m_handle || !contact) return;
    m_ctx.zaz.cnl_applyConnectRequest(m_handle, contact, accept ? 1 : 0);
}

uint64_t ZazContactsList::ownerUID()
{
    return m_ctx.zaz.cnl_ownerUID(m_handle);
}

std::shared_ptr<ZazContactsFilter> ZazContactsList::createFilter(int32_t source, uint32_t mode, bool withInit)
{
    // Returns before setFilter, which panics on an empty filter.
    if (!m_handle) return ZazContactsFilter::create(m_ctx, nullptr);
    // The native filter reads its mode from setFilter only.
    auto filter = ZazContactsFilter::create(m_ctx, m_ctx.zaz.cnl_createFilter(m_handle, source));
    // Without withInit the mode argument is not used, and the filter stays uninitialised until the
    // caller's first setFilter. The caller can thus use the turn methods or addIgnoreUID
    // beforehand.
    if (withInit) filter->setFilter(mode, QString());
    return filter;
}

std::shared_ptr<ZazContactsFilter> ZazContactsList::createGroupFilter(uint64_t groupId)
{
    if (!m_handle) return ZazContactsFilter::create(m_ctx, nullptr);
    auto filter = ZazContactsFilter::create(m_ctx, m_ctx.zaz.cnl_createGroupFilter(m_handle, groupId));
    // Mode 1 is ZazContactsFilter::kEvery, here without a search text. Unlike in createFilter, the
    // caller cannot put this step off.
    filter->setFilter(1, QString());
    return filter;
}

std::shared_ptr<ZazContactsList> ZazContactsList::byIndex(UiContext& ctx, const char* callback, int32_t index)
{
    auto model = ctx.single<ZazContactsListState>().instances.tryByRef(index);
    // The message names the callback and the id, for example ZazContactsList._onContactAdded(5).
    // The null result then makes the callback do nothing.
    if (!model) ctx.log.panic(QString("ZazContactsList.%1(%2)").arg(callback).arg(index));
    return model;
}

void ZazContactsList::_onContactAdded(UiContext& ctx, int32_t index, tkd_zaz_cnt* contact)
{
    if (auto m = byIndex(ctx, "_onContactAdded", index)) m->onContactAdded(contact);
}

void ZazContactsList::_onContactChanged(UiContext& ctx, int32_t index, tkd_zaz_cnt* contact)
{
    if (auto m = byIndex(ctx, "_onContactChanged", index)) m->onContactChanged(contact);
}

void ZazContactsList::_onContactRemoved(UiContext& ctx, int32_t index, tkd_zaz_cnt* contact)
{
    if (auto m = byIndex(ctx, "_onContactRemoved", index)) m->onContactRemoved(contact);
}

void ZazContactsList::_onContactsReady(UiContext& ctx, int32_t index)
{
    if (auto m = byIndex(ctx, "_onContactsReady", index)) {
        // Set before the listeners are told, so one that asks isReady in its handler gets true.
        // Once set, it stays set for the life of the model.
        m->m_ready = true;
        m->onSourceReady();
    }
}

} // namespace TKD::Zaz
