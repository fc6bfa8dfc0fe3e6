/*
 * Keeps a call collection's listeners and passes its events on to them. Each tell method walks the
 * listeners and skips those whose callback for that event is empty. The methods do not call one
 * another, so whoever reports an ended call must also report its removal, in the order listeners
 * should see.
 */
#include "TKD/TkdCSCollection.h"

namespace TKD {

std::shared_ptr<TkdCSCListener> TkdCSCollection::createListener(Call onCallAdded, Call onCallChanged,
                                                                Call onCallRemoved,
                                                                std::function<void()> onAttributesChanged)
{
    // onCallEnded stays empty here; a listener that needs it has to be built by the caller and
    // passed to addListener.
    auto l = std::make_shared<TkdCSCListener>();
    l->onNewCall = std::move(onCallAdded);
    l->onCallChanged = std::move(onCallChanged);
    l->onCallRemoved = std::move(onCallRemoved);
    l->onAttributesChanged = std::move(onAttributesChanged);
    m_listeners.add(l);
    // The caller needs this pointer later, since delListener identifies the listener by it.
    return l;
}

void TkdCSCollection::addListener(std::shared_ptr<TkdCSCListener> l)
{
    if (l) m_listeners.add(std::move(l));
}

void TkdCSCollection::delListener(const std::shared_ptr<TkdCSCListener>& l)
{
    if (l) m_listeners.remove(l);
}

void TkdCSCollection::tellAdded(const std::shared_ptr<TkdCallSessionImpl>& call) const
{
    m_listeners.forEach([&](const std::shared_ptr<TkdCSCListener>& l) {
        // The session is passed on as its TkdCallSession base; a callback that wants to keep it
        // must copy the shared pointer.
        if (l->onNewCall) l->onNewCall(call);
    });
}

void TkdCSCollection::tellChanged(const std::shared_ptr<TkdCallSessionImpl>& call) const
{
    m_listeners.forEach([&](const std::shared_ptr<TkdCSCListener>& l) {
        if (l->onCallChanged) l->onCallChanged(call);
    });
}

void TkdCSCollection::tellEnded(const std::shared_ptr<TkdCallSessionImpl>& call, int32_t reason) const
{
    m_listeners.forEach([&](const std::shared_ptr<TkdCSCListener>& l) {
        if (l->onCallEnded) l->onCallEnded(call, reason);
    });
}

void TkdCSCollection::tellRemoved(const std::shared_ptr<TkdCallSessionImpl>& call) const
{
    m_listeners.forEach([&](const std::shared_ptr<TkdCSCListener>& l) {
        if (l->onCallRemoved) l->onCallRemoved(call);
    });
}

void TkdCSCollection::tellAttributesChanged() const
{
    m_listeners.forEach([](const std::shared_ptr<TkdCSCListener>& l) {
        // This event carries no session, so listeners have to read the changed attributes
        // themselves.
        if (l->onAttributesChanged) l->onAttributesChanged();
    });
}

} // namespace TKD
