/*
 * Keeps call sessions in a vector and tells the base class's listeners after each change, so they
 * see the vector as already updated.
 */
#include "TKD/TkdSimpleCSCollection.h"

#include "TKD/UiContext.h"

#include <algorithm>

namespace TKD {

void TkdSimpleCSCollection::addCall(const std::shared_ptr<TkdCallSessionImpl>& call)
{
    m_calls.push_back(call);
    m_ctx.log.debug("Call " + call->sessionId() + " added to " + toText(type()));
    tellAdded(call);
}

void TkdSimpleCSCollection::delCall(const std::shared_ptr<TkdCallSessionImpl>& call)
{
    auto it = std::find_if(m_calls.begin(), m_calls.end(), [&](const std::shared_ptr<TkdCallSessionImpl>& c) {
        // Matches by object id, not by pointer, so another session object with the same id also
        // finds the entry.
        return c->objectId() == call->objectId();
    });
    if (it == m_calls.end()) {
        m_ctx.log.panic(QString("Call %1 not found in %2").arg(call->objectId()).arg(toText(type())));
        return;
    }
    // This copy keeps the session alive past the erase, for the log line and for the listeners.
    const std::shared_ptr<TkdCallSessionImpl> removed = *it;
    m_calls.erase(it);
    m_ctx.log.debug("Call " + removed->sessionId() + " removed from " + toText(type()));
    tellRemoved(removed);
}

} // namespace TKD
