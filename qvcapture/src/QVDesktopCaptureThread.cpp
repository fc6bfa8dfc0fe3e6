#include "QVDesktopCaptureThread.h"

#include "Log/Log.h"
#include "Qorvane/CaptureThread.h"
#include "QVDCTStats.h"
#include "QVDCT_DbgPlugin.h"
#include "SILConfig.h"
#include "Utils/Clock.h"

namespace QVCapture {

std::atomic<QVDesktopCaptureThread*> QVDesktopCaptureThread::s_instance{nullptr};

QVDesktopCaptureThread::Listener::~Listener()
{
    if (config) config->release();
}

QVDesktopCaptureThread::QVDesktopCaptureThread(RefObj::Ptr<QVDesktopCapture> capture, Listener* initial)
    : m_capture(std::move(capture))
{
    (void)QVDCT_DbgPlugin::registered();
    if (initial) m_listeners.insert(initial);
}

QVDesktopCaptureThread::~QVDesktopCaptureThread() = default;

void QVDesktopCaptureThread::setInstance(QVDesktopCaptureThread* thread) noexcept
{
    s_instance.store(thread, std::memory_order_release);
    // Screen sharing runs its encoder's tasks on the capture thread.
    Qorvane::CaptureThread::setInstance(dynamic_cast<Qorvane::CaptureThread*>(thread));
}

QVDesktopCaptureThread* QVDesktopCaptureThread::instance() noexcept
{
    return s_instance.load(std::memory_order_acquire);
}

void QVDesktopCaptureThread::addListener(QVDesktopCaptureThread* thread, Listener* listener)
{
    thread->post([thread, listener] {
        thread->m_listeners.insert(listener);
        thread->onListenersChanged();
        listener->onAdded();
    });
}

void QVDesktopCaptureThread::removeListener(QVDesktopCaptureThread* thread, Listener* listener)
{
    thread->post([thread, listener] {
        thread->m_listeners.erase(listener);
        thread->onListenersChanged();
        listener->onRemoved();
    });
}

void QVDesktopCaptureThread::notifyStarted()
{
    // A listener may leave the set from its callback: walk a copy.
    const std::vector<Listener*> all(m_listeners.begin(), m_listeners.end());
    for (Listener* l : all) l->onThreadStarted();
}

void QVDesktopCaptureThread::notifyStopped()
{
    const std::vector<Listener*> all(m_listeners.begin(), m_listeners.end());
    for (Listener* l : all) l->onThreadStopped();
}

void QVDesktopCaptureThread::tick()
{
    ++QVDCTStats::balance;
    ++QVDCTStats::totalTicks;
    std::set<SILConfig*> seen;
    bool grabbed = false;
    CaptureFrame* latest = nullptr;
    uint32_t t0 = 0;
    const std::vector<Listener*> all(m_listeners.begin(), m_listeners.end());
    for (Listener* l : all) {
        if (!m_listeners.count(l) || !l->isActive()) continue;
        m_idleCount = 0;
        SILConfig* config = l->config;
        if (!seen.insert(config).second) continue;
        if (!grabbed || !latest) {
            const std::vector<Listener*> now(m_listeners.begin(), m_listeners.end());
            for (Listener* b : now) b->onBeforeCapture();
        }
        t0 = static_cast<uint32_t>(Utils::monotonicMs());
        latest = m_capture->grab(config);
        grabbed = true;
        const uint32_t ms = static_cast<uint32_t>(Utils::monotonicMs()) - t0;
        if (latest) {
            ++QVDCTStats::snapshotsSuccess;
            QVDCTStats::addSnapshotTime(ms);
        } else {
            ++QVDCTStats::snapshotsFailed;
        }
        const std::vector<Listener*> now(m_listeners.begin(), m_listeners.end());
        for (Listener* r : now)
            if (r->config == config) r->onCapture(latest, ms);
    }
    if (!grabbed || !latest) {
        ++QVDCTStats::idleTicks;
        if (m_idleCount < kIdleReset) {
            ++m_idleCount;
        } else {
            LOG_DBG("QVDCT reset capture engine by idle ...");
            m_capture->resetEngines();
            m_idleCount = 0;
        }
    }
    if (grabbed && t0 - QVDCTStats::lastStatsMs >= kStatsPeriodMs) {
        QVDCTStats::lastStatsMs = t0;
        if (latest && latest->grabCount != 0) {
            QVDCTStats::partGrabUs = static_cast<uint32_t>(latest->grabUs / latest->grabCount);
            QVDCTStats::partMapUs = static_cast<uint32_t>(latest->mapUs / latest->grabCount);
            QVDCTStats::partClipUs = static_cast<uint32_t>(latest->clipUs / latest->grabCount);
            latest->grabUs = latest->mapUs = latest->clipUs = latest->grabCount = 0;
        } else {
            QVDCTStats::partGrabUs = QVDCTStats::partMapUs = QVDCTStats::partClipUs = 0;
        }
        LOG_EVT("%s", QVDCTStats::logText().c_str());
    }
    --QVDCTStats::balance;
}

} // namespace QVCapture
