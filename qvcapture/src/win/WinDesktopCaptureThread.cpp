/*
 * Runs the desktop capture on a message thread: creating the command window announces the start
 * and sets the timer that calls tick() every m_tickPeriodMs. Work from elsewhere is posted to the
 * same thread through post() or postTask(). The cursor reader is owned here and supplies position
 * and shape to the capture.
 */
#include "WinDesktopCaptureThread.h"

#include "SILConfig.h"

QVDesktopCaptureThread* QVDesktopCaptureThread::create(Listener* initial, int32_t tickPeriodMs,
                                                       RefObj::Ptr<QVDesktopCapture> capture)
{
    // Without a capture from the caller the thread makes its own; adopt takes over the reference
    // the new object starts with.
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
    // Tells the caller that the task was not queued, which post() cannot do.
    if (!isRunning() || !hasCmdWindow()) return false;
    postCall(std::move(task));
    return true;
}

void WinDesktopCaptureThread::createCmdWindow()
{
    MessageThread::createCmdWindow();
    // The start is announced before the timer is set, so it precedes the first tick this timer
    // causes.
    notifyStarted();
    setTimer(static_cast<uint32_t>(m_tickPeriodMs), [this](uint32_t) { tick(); });
}

void WinDesktopCaptureThread::onStopping()
{
    notifyStopped();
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
    // Uses the cursor image read by the last getCursorPos(), so that call must come first.
    return m_cursor->getShape(shape.png, shape.hotX, shape.hotY, m_capture->mainConfig()->getDpi());
}
