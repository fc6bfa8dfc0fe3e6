#include "TKD/Zaz/ZazAContactsList.h"

namespace TKD::Zaz {

ZazAContactsList::Listener ZazAContactsList::createListener(ContactCallback callback, ContactCallback onContactRemoved,
                                                            std::function<void()> onContactsListUpdated)
{
    auto l = std::make_shared<ZazContactsListListener>();
    l->onContactAdded = callback;
    l->onContactChanged = std::move(callback);
    l->onContactRemoved = std::move(onContactRemoved);
    l->onListUpdated = std::move(onContactsListUpdated);
    m_listeners.add(l);
    return l;
}

ZazAContactsList::Listener ZazAContactsList::createSimpleListener(std::function<void()> fn)
{
    auto contact = [fn](tkd_zaz_cnt*) { fn(); };
    return createListener(contact, contact, fn);
}

void ZazAContactsList::onContactAdded(tkd_zaz_cnt* contact)
{
    m_listeners.forEach([&](const Listener& l) {
        if (l->onContactAdded) l->onContactAdded(contact);
    });
    m_participants.forEach([](ZazContactsListListenerMixin* p) { p->onContactAdded(); });
}

void ZazAContactsList::onContactChanged(tkd_zaz_cnt* contact)
{
    m_listeners.forEach([&](const Listener& l) {
        if (l->onContactChanged) l->onContactChanged(contact);
    });
    m_participants.forEach([&](ZazContactsListListenerMixin* p) { p->onContactChanged(contact); });
}

void ZazAContactsList::onContactRemoved(tkd_zaz_cnt* contact)
{
    m_listeners.forEach([&](const Listener& l) {
        if (l->onContactRemoved) l->onContactRemoved(contact);
    });
    m_participants.forEach([](ZazContactsListListenerMixin* p) { p->onContactRemoved(); });
}

void ZazAContactsList::onListUpdated()
{
    m_listeners.forEach([](const Listener& l) {
        if (l->onListUpdated) l->onListUpdated();
    });
    m_participants.forEach([](ZazContactsListListenerMixin* p) { p->onContactsListUpdated(); });
}

void ZazAContactsList::onSourceReady()
{
    m_participants.forEach([](ZazContactsListListenerMixin* p) { p->onSourceReady(); });
}

} // namespace TKD::Zaz
