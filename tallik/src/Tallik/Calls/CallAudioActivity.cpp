/*
 * Maps the numeric listener ids given to callers to the listener objects of the call's audio
 * state, and unregisters the ones still left when it is destroyed.
 */
#include "Tallik/Calls/CallAudioActivity.h"

namespace Tallik::Calls {

CallAudioActivity::~CallAudioActivity()
{
    for (auto& [id, l] : m_listeners) m_state.removeListener(l);
}

CallAudioActivity::ListenerId CallAudioActivity::createListener(std::function<void()> onChanged)
{
    const ListenerId id = m_next++;
    m_listeners[id] = m_state.createListener(std::move(onChanged));
    return id;
}

void CallAudioActivity::removeListener(ListenerId id)
{
    auto it = m_listeners.find(id);
    if (it == m_listeners.end()) return;
    m_state.removeListener(it->second);
    m_listeners.erase(it);
}

} // namespace Tallik::Calls
