#pragma once
// TKD::Zaz::ZazAContactsList: the event fan-out shared by the contacts list and the contacts
// filter: listener objects first, then participants (screen states mixing in
// ZazContactsListListenerMixin), each set in order of adding. Participants remove themselves
// before they go. Thread: its UI thread only.
#include "TKD/Zaz/ZazListenerSet.h"
#include "tkd_api.h"

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

// The participant side: a screen state that rebuilds itself on contact events while it listens
// and is mounted. A state may replace any operation with its own.
class ZazContactsListListenerMixin {
public:
    virtual ~ZazContactsListListenerMixin() = default;

    virtual void onContactAdded() { rebuildIfListening(); }
    virtual void onContactChanged(tkd_zaz_cnt* /*contact*/) { rebuildIfListening(); }
    virtual void onContactRemoved() { rebuildIfListening(); }
    virtual void onContactsListUpdated() { rebuildIfListening(); }
    virtual void onSourceReady() { rebuildIfListening(); }

    // Set by the state when it starts to listen.
    bool listensToContacts = false;

protected:
    virtual bool isMounted() const = 0;
    // An empty state change: the state draws itself again.
    virtual void rebuild() = 0;

private:
    void rebuildIfListening()
    {
        if (listensToContacts && isMounted()) rebuild();
    }
};

// A listener object; an absent callback is skipped.
struct ZazContactsListListener {
    std::function<void(tkd_zaz_cnt* contact)> onContactAdded;
    std::function<void(tkd_zaz_cnt* contact)> onContactChanged;
    std::function<void(tkd_zaz_cnt* contact)> onContactRemoved;
    std::function<void()> onListUpdated;
};

class ZazAContactsList {
public:
    using ContactCallback = std::function<void(tkd_zaz_cnt* contact)>;
    using Listener = std::shared_ptr<ZazContactsListListener>;

    explicit ZazAContactsList(UiContext& ctx) : m_ctx(ctx) {}
    ZazAContactsList(const ZazAContactsList&) = delete;
    ZazAContactsList& operator=(const ZazAContactsList&) = delete;
    virtual ~ZazAContactsList() = default;

    // Added and changed contacts reach callback; the caller keeps the listener to remove it.
    Listener createListener(ContactCallback callback, ContactCallback onContactRemoved = nullptr,
                            std::function<void()> onContactsListUpdated = nullptr);
    // A listener whose four callbacks all call fn.
    Listener createSimpleListener(std::function<void()> fn);
    void removeListener(const Listener& listener) { m_listeners.remove(listener); }

    void addListener(ZazContactsListListenerMixin* participant) { m_participants.add(participant); }
    void delListener(ZazContactsListListenerMixin* participant) { m_participants.remove(participant); }
    bool hasListener(ZazContactsListListenerMixin* participant) const { return m_participants.contains(participant); }

    // The fan-out of native events.
    void onContactAdded(tkd_zaz_cnt* contact);
    void onContactChanged(tkd_zaz_cnt* contact);
    void onContactRemoved(tkd_zaz_cnt* contact);
    void onListUpdated();
    void onSourceReady();

protected:
    UiContext& m_ctx;

private:
    ZazListenerSet<Listener> m_listeners;
    ZazListenerSet<ZazContactsListListenerMixin*> m_participants;
};

} // namespace TKD::Zaz
