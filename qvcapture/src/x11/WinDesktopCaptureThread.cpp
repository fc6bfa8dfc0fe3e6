/*
 * Runs the capture tick as a timer on a message loop and keeps it armed only while listeners are
 * registered. Share clients are added and removed by posted tasks, so m_shareListeners and the
 * base's m_listeners change on the loop's own thread. Each such change calls onListenersChanged(),
 * which arms or disarms the timer; createCmdWindow() calls it once more for listeners that were
 * there before the loop. onStopping() disarms the timer and lets the remaining clients go.
 */
#include "WinDesktopCaptureThread.h"

#include "SILConfig.h"

namespace QVCapture {

QVDesktopCaptureThread* QVDesktopCaptureThread::create(Listener* initial, int32_t tickPeriodMs,
                                                       RefObj::Ptr<QVDesktopCapture> capture)
{
    if (!capture) capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture());
    return new WinDesktopCaptureThread(std::move(capture), initial, tickPeriodMs);
}

WinDesktopCaptureThread::WinDesktopCaptureThread(RefObj::Ptr<QVDesktopCapture> capture, Listener* initial,
                                                 int32_t tickPeriodMs)
    : QVDesktopCaptureThread(std::move(capture), initial),
      MessageThread("QVDCT"),
      m_tickPeriodMs(tickPeriodMs),
      m_cursor(std::make_unique<CursorCaptureWin>())
{}

WinDesktopCaptureThread::~WinDesktopCaptureThread()
{
    m_cursor.reset();
}

void WinDesktopCaptureThread::start()
{
    MessageThread::start(true);
}

void WinDesktopCaptureThread::stop()
{
    MessageThread::stop(true);
}

void WinDesktopCaptureThread::post(std::function<void()> task)
{
    postCall(std::move(task));
}

bool WinDesktopCaptureThread::postTask(std::function<void()> task)
{
    if (!isRunning() || !hasCmdWindow()) return false;
    postCall(std::move(task));
    return true;
}

bool WinDesktopCaptureThread::addListener(Qorvane::CaptureListener* listener)
{
    if (!listener) return false;
    return postTask([this, listener] {
        auto& slot = m_shareListeners[listener];
        // Adding the same client twice is harmless: the filled slot ends the task, without a
        // second adapter or a second onAdded().
        if (slot) return;
        slot = std::make_unique<ShareCaptureListener>(*listener);
        m_listeners.insert(slot.get());
        onListenersChanged();
        slot->onAdded();
    });
}

void WinDesktopCaptureThread::removeListener(Qorvane::CaptureListener* listener)
{
    postTask([this, listener] {
        auto it = m_shareListeners.find(listener);
        if (it == m_shareListeners.end()) return;
        m_listeners.erase(it->second.get());
        // The adapter outlives its map entry until the task ends, and the client is told last,
        // when neither container refers to it any more.
        std::unique_ptr<ShareCaptureListener> gone = std::move(it->second);
        m_shareListeners.erase(it);
        onListenersChanged();
        listener->removed();
    });
}

void WinDesktopCaptureThread::createCmdWindow()
{
    MessageThread::createCmdWindow();
    notifyStarted();
    onListenersChanged();
}

void WinDesktopCaptureThread::onListenersChanged()
{
    if (!hasCmdWindow()) return; // armed when the loop starts
    const bool wanted = !m_listeners.empty();
    if (wanted && !ticking()) {
        m_tickTimer = setTimer(static_cast<uint32_t>(m_tickPeriodMs), [this](uint32_t) { tick(); });
    } else if (!wanted && ticking()) {
        killTimer(m_tickTimer);
        m_tickTimer = kNoTimer;
        // No idle tick will come to free the back ends (their images and the redirected windows).
        m_idleCount = 0;
        // Runs only when the tick goes from armed to disarmed, so removing one of two listeners
        // leaves the engines alone.
        m_capture->resetEngines();
    }
}

void WinDesktopCaptureThread::onStopping()
{
    notifyStopped();
    if (ticking()) killTimer(m_tickTimer);
    m_tickTimer = kNoTimer;
    // No removeListener reaches a stopped loop: the clients are let go here.
    auto share = std::move(m_shareListeners);
    // A moved-from map has unspecified contents, so it is emptied explicitly. The loop works on
    // the local map, which owns the adapters until every client has been told.
    m_shareListeners.clear();
    for (auto& [client, listener] : share) {
        m_listeners.erase(listener.get());
        client->removed();
    }
}

void WinDesktopCaptureThread::getCursorPos(CursorPos& pos)
{
    CursorCaptureWin::Position p;
    m_cursor->getPosition(p);
    pos.x = p.x;
    pos.y = p.y;
    pos.shapeChanged = p.shapeChanged;
    m_capture->translateCursorPos(pos);
}

bool WinDesktopCaptureThread::getCursorShape(ShapeRecord& shape)
{
    return m_cursor->getShape(shape.png, shape.hotX, shape.hotY, m_capture->mainConfig()->getDpi());
}

} // namespace QVCapture
