/*
 * Drives update checks from two timers: a steady tick that starts checks or reminds the user, and
 * a short-lived poll that waits for the native answer. checkUpdates starts the request, and poll
 * stores the version and tells the listeners if it changed. Times are in milliseconds of the
 * native appTime, and the last check is stamped when the answer arrives, not when it is requested.
 */
#include "TKD/TkdUpdateService.h"

#include "TKD/TkdUserSession.h"
#include "TKD/TkdVersion.h"
#include "TKD/UiContext.h"

namespace TKD {

TkdUpdateService& TkdUpdateService::ctxSingle(UiContext& ctx)
{
    return ctx.single<TkdUpdateService>();
}

TkdUpdateService::TkdUpdateService(UiContext& ctx) : m_ctx(ctx)
{
    m_tick = m_ctx.scheduler().every(kTickMs, [this] { tick(); });
}

// Both timers hold this object's pointer, so they must be cancelled before it goes.
TkdUpdateService::~TkdUpdateService()
{
    m_ctx.scheduler().cancel(m_tick);
    if (m_poll) m_ctx.scheduler().cancel(m_poll);
}

void TkdUpdateService::tick()
{
    const auto now = static_cast<int64_t>(m_ctx.main.appTime());
    // m_lastCheck starts at -14,100,000, so the first check is due at -14,100,000 + 14,400,000 =
    // 300,000 ms. A tick that starts a check does not remind.
    if (now >= m_lastCheck + kCheckEveryMs) {
        checkUpdates();
        return;
    }
    m_ctx.log.debug(QString("Now %1 last check update was %2").arg(now).arg(m_lastCheck));
    // While the conditions hold, the hook is called again on each such tick, until onUpdateLater
    // moves m_remindAfter.
    if (isHaveUpdateUp() && m_remindAfter < now && mayRemind() && m_reminder) m_reminder(true);
}

bool TkdUpdateService::mayRemind() const
{
    TkdUserSession* session = TkdUserSession::current(m_ctx);
    // A reminder needs an idle session with no calls, and is held back when the session is already
    // blocked for a required upgrade.
    return session && !session->hasCalls() && session->isIdle() && session->blockReason() != "upgrade_required";
}

void TkdUpdateService::checkUpdates()
{
    if (m_ctx.main.us_isHavePendingRequest() != 0) {
        m_ctx.log.warning("Already have pending check update request");
        return;
    }
    const auto now = static_cast<int64_t>(m_ctx.main.appTime());
    // Limits direct calls too: after an answer at 1,000,000 ms, requests are skipped until
    // 1,300,000.
    if (now < m_lastCheck + kMinCheckGapMs) {
        m_ctx.log.debug("Skip so often check update");
        return;
    }
    m_ctx.main.us_refresh();
    // A non-zero m_poll means a poll is already running, so there is at most one.
    if (!m_poll) m_poll = m_ctx.scheduler().every(kPollMs, [this] { poll(); });
}

void TkdUpdateService::poll()
{
    if (m_ctx.main.us_isHavePendingRequest() != 0) return;
    m_ctx.scheduler().cancel(m_poll);
    // Cleared so that the next checkUpdates can start a new poll.
    m_poll = 0;
    m_lastCheck = static_cast<int64_t>(m_ctx.main.appTime());
    // Empties the shared string first, so the value read back is not left over from an earlier
    // use.
    m_ctx.tkd.tmpStr1(QString());
    m_ctx.main.us_getNewVersion(m_ctx.tkd.scratch(1));
    const QString version = m_ctx.tkd.tmpStr1Val();
    // Listeners are told only of a change; an answer that turns from a version to empty counts as
    // one.
    if (version == m_newVersion) return;
    m_newVersion = version;
    m_listeners.tell();
}

bool TkdUpdateService::isHaveUpdateUp()
{
    const QString running = currentVersion();
    if (running.isEmpty() || m_newVersion.isEmpty()) return false;
    const TkdVersion now = TkdVersion::fromString(running, &m_ctx.log);
    const TkdVersion next = TkdVersion::fromString(m_newVersion, &m_ctx.log);
    // Stricter than isHaveUpdate: the new version must be greater than the running one, and a
    // major number of 0 on either side gives false.
    return now.major > 0 && next.major > 0 && next > now;
}

QString TkdUpdateService::currentVersion()
{
    m_ctx.tkd.tmpStr1(QString());
    m_ctx.main.getVersion(m_ctx.tkd.scratch(1));
    return m_ctx.tkd.tmpStr1Val();
}

void TkdUpdateService::startUpdate()
{
    m_ctx.main.us_startUpdate();
}
bool TkdUpdateService::isUpdating()
{
    return m_ctx.main.us_isUpdating() == 1;
}
bool TkdUpdateService::isUpdatingStable()
{
    return m_ctx.main.us_isUpdatingStable() == 1;
}
int32_t TkdUpdateService::updateProgress()
{
    return m_ctx.main.us_progress();
}

void TkdUpdateService::onUpdateLater()
{
    // Counts from now: postponed at 10,000,000 ms, reminders resume after 96,400,000. Update
    // checks go on meanwhile.
    m_remindAfter = static_cast<int64_t>(m_ctx.main.appTime()) + kRemindLaterMs;
}

} // namespace TKD
