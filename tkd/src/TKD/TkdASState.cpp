/*
 * Polls the bridge for speaking levels while a bridge is bound and a listener is registered, and
 * unpacks each sample into call id and level records. Binding and listener changes end in
 * checkTimer, which starts or cancels the timer to match. A tick runs poll, which refills
 * m_records before telling the listeners, so they can read the new levels from inside their
 * callback.
 */
#include "TKD/TkdASState.h"

#include "TKD/UiContext.h"

#include <algorithm>

namespace TKD {

TkdASState::~TkdASState()
{
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
}

void TkdASState::setCSImpl(tkd_csb* handle)
{
    m_handle = handle;
    checkTimer();
}

std::shared_ptr<TkdASStateListener> TkdASState::createListener(TkdASStateListener fn)
{
    auto l = std::make_shared<TkdASStateListener>(std::move(fn));
    m_listeners.add(l);
    checkTimer();
    return l;
}

void TkdASState::removeListener(const std::shared_ptr<TkdASStateListener>& l)
{
    if (l) m_listeners.remove(l);
    checkTimer();
}

void TkdASState::checkTimer()
{
    if (m_handle && !m_listeners.empty()) {
        if (m_timer) return;
        // The token lets a tick notice that this object is gone before it touches any member.
        TKD::Lifetime::Token alive = m_lifetime.token();
        m_timer = m_ctx.scheduler().every(kPollMs, [this, alive] {
            if (!alive.expired()) poll();
        });
    } else if (m_timer) {
        m_ctx.scheduler().cancel(m_timer);
        m_timer = 0;
    }
}

void TkdASState::poll()
{
    // A zero from asnRefresh keeps the previous records and tells nobody; a new but empty sample
    // clears them and is still told.
    if (!m_handle || m_ctx.csb.asnRefresh(m_handle) == 0) return;
    m_records.clear();
    const uint32_t n = m_ctx.csb.asnSize(m_handle);
    const uint64_t* words = n ? m_ctx.csb.asnData(m_handle) : nullptr;
    // The low 28 bits hold the call id and bits 32 to 35 the level: 0x0000000500000007 becomes
    // call 7 at level 5.
    for (uint32_t i = 0; words && i < n; ++i)
        m_records.push_back({static_cast<uint32_t>(words[i] & 0x0FFFFFFF),
                             static_cast<uint32_t>((words[i] >> 32) & 0xF)});
    m_listeners.forEach([](const std::shared_ptr<TkdASStateListener>& l) {
        if (*l) (*l)();
    });
}

uint32_t TkdASState::levelForCall(uint32_t callId) const
{
    for (const ASNRecord& r : m_records)
        if (r.callId == callId) return r.level;
    return 0;
}

double TkdASState::micLevel()
{
    if (!m_handle) return 0.0;
    // A native level of 3 gives 0.33, and 12 is clamped to 9 and gives 1.0.
    return std::clamp(m_ctx.csb.micLevel(m_handle), 0, 9) / 9.0;
}

bool TkdASState::isHaveMutedVoice()
{
    return m_handle && m_ctx.csb.isHaveMutedVoice(m_handle) != 0;
}

bool TkdASState::isHaveNoise()
{
    return m_handle && m_ctx.csb.isHaveNoise(m_handle) != 0;
}

} // namespace TKD
