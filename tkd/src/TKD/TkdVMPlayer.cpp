/*
 * Mirrors one native player handle per message and reports changes through a callback. init()
 * requests the handle, and the commands do nothing without one. checkState() copies the native
 * state into the members and sets the poll timer, which calls it again; destroy() releases the
 * handle and stops the timer.
 */
#include "TKD/TkdVMPlayer.h"

#include "TKD/UiContext.h"

#include <algorithm>

namespace TKD {

TkdVMPlayer::TkdVMPlayer(UiContext& ctx, std::function<void()> onChanged)
    : m_ctx(ctx), m_onChanged(std::move(onChanged))
{}

TkdVMPlayer::~TkdVMPlayer()
{
    destroy();
}

void TkdVMPlayer::init(uint64_t messageId)
{
    if (messageId == m_messageId) return;
    destroy();
    m_messageId = messageId;
    m_handle = m_ctx.main.vmp_request(messageId);
    // Silent first read: the caller of init() is not called back from inside it.
    checkState(false);
}

void TkdVMPlayer::play(const QString& url)
{
    if (!m_handle || url.isEmpty()) return;
    m_ctx.main.vmp_play(m_handle, m_ctx.tkd.tmpStr1(url));
    checkState(true);
}

void TkdVMPlayer::pause()
{
    if (!m_handle) return;
    m_ctx.main.vmp_pause(m_handle);
    checkState(true);
}

void TkdVMPlayer::setPosition(double fraction)
{
    if (!m_handle) return;
    // With a duration of 30000, a fraction of 0.25 seeks to 7500 and 1.5 is limited to 30000. The
    // new position is picked up by a later poll.
    m_ctx.main.vmp_seek(m_handle, uint32_t(double(m_duration) * std::clamp(fraction, 0.0, 1.0)));
}

void TkdVMPlayer::loadTranscript(const QString& url)
{
    if (!m_handle || url.isEmpty()) return;
    m_ctx.main.vmp_loadTranscript(m_handle, m_ctx.tkd.tmpStr1(url));
    checkState(true);
}

void TkdVMPlayer::destroy()
{
    if (m_handle) {
        m_ctx.main.vmp_release(m_handle);
        m_handle = nullptr;
        // Cleared so that init() with the same message requests a new handle instead of returning
        // early.
        m_messageId = 0;
    }
    if (m_timer) m_ctx.scheduler().cancel(std::exchange(m_timer, 0));
    m_pollPeriod = 0;
}

void TkdVMPlayer::checkState(bool notify)
{
    if (!m_handle) return;
    const tkd_vmp_Info info = m_ctx.main.vmp_info(m_handle);
    bool changed = false;
    auto take = [&changed](auto& field, auto value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    take(m_state, State(info.state));
    take(m_playing, info.playing != 0);
    const uint32_t levels = info.levels ? info.levelsCount : 0;
    if (m_waveform.size() != levels) {
        m_waveform.assign(info.levels, info.levels + levels);
        changed = true;
    }
    if (State(info.state) == State::Downloading) {
        take(m_downloaded, info.downloaded);
        take(m_totalSize, info.totalSize);
    }
    take(m_duration, info.duration);
    take(m_position, info.position);
    if (TranscriptState(info.transcriptState) != m_transcriptState) {
        m_transcriptState = TranscriptState(info.transcriptState);
        // The text is fetched once, on the change to Ready, not at each poll.
        if (m_transcriptState == TranscriptState::Ready)
            m_transcript = Tkd::str(m_ctx.main.vmp_getTranscript(m_handle));
        changed = true;
    } else if (!changed) {
        return;
    }
    const bool fast =
        m_playing || m_state == State::Created || m_state == State::Downloading || m_state == State::Playing;
    const int period = fast ? kFastPollMs : kSlowPollMs;
    // The timer is replaced only when the pace changes; otherwise the running one goes on.
    if (period != m_pollPeriod) {
        if (m_timer) m_ctx.scheduler().cancel(m_timer);
        m_ctx.log.debug("Set VM timer to " + QString::number(period) + " msec");
        m_pollPeriod = period;
        // Captures a bare this, so it depends on the destructor cancelling the timer through
        // destroy().
        m_timer = m_ctx.scheduler().every(period, [this] { checkState(true); });
    }
    if (notify && m_onChanged) m_onChanged();
}

} // namespace TKD
