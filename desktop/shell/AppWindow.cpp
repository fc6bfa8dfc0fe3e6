#include "AppWindow.h"

#include "Log/Log.h"
#include "MonitorFit.h"
#include "TextureRegistrar.h"
#include "WindowHost.h"
#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>

namespace {

constexpr QSize kMinimum{800, 600};

QRect workArea(const QScreen* screen)
{
    return screen ? screen->availableGeometry() : QRect();
}

QRect centred(QSize size, const QRect& area)
{
    if (area.isEmpty()) return QRect(QPoint(0, 0), size);
    return QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

// The smallest size a window may take on a screen: the minimum, but never more than the work
// area (a high scale factor makes the work area smaller than the minimum).
QSize minimumOn(const QScreen* screen)
{
    const QRect area = workArea(screen);
    return area.isEmpty() ? kMinimum : kMinimum.boundedTo(area.size());
}

// The rectangle fitted to the work area of the monitor it was placed on (null: none).
QRect fitted(const QRect& r, const QScreen* screen)
{
    const QRect area = workArea(screen);
    return MonitorFit::fitted(r, area.isEmpty() ? std::nullopt : std::optional<QRect>(area));
}

} // namespace

AppWindow::AppWindow(EngineProject project, bool dropTarget)
    : HostWindow(std::move(project)),
      m_bridge(WinWindow::Ptr::adopt(new WinWindow(this))),
      m_drop(dropTarget ? std::make_unique<DropTarget>() : nullptr)
{
    LOG_MA1("AppWindow[%p]::AppWindow()", static_cast<void*>(this));
}

AppWindow::~AppWindow()
{
    LOG_MA1("AppWindow[%p]::~AppWindow()", static_cast<void*>(this));
    Destroy();
}

void AppWindow::SetEntryArguments(const std::string& kind, const std::string& payload)
{
    m_project.entryArguments = {kind, std::to_string(id()), payload};
}

void AppWindow::Init()
{
    m_bridge->init();
    SetQuitOnClose(false);
}

void AppWindow::CreateNative(const std::string& title)
{
    m_started = true;
    Create(title, m_origin, m_size);
}

bool AppWindow::isMainWindow() const
{
    WindowHost* app = WindowHost::current();
    return app && app->isMainWindow(this);
}

WinChannel::Ptr AppWindow::openChannel(uint32_t windowId)
{
    WindowHost* app = WindowHost::current();
    if (!app) return nullptr;
    if (app->isMainWindow(this)) return app->winMainChannel();
    return WinChannel::Ptr::adopt(new WinChannel(windowId, app->channelWindows()));
}

std::shared_ptr<TextureRegistrar> AppWindow::textures() const
{
    ViewController* c = controller();
    return c ? c->textures() : nullptr;
}

void AppWindow::bridgeDetached(bool closed)
{
    WindowHost* app = WindowHost::current();
    if (!app) return;
    if (app->isMainWindow(this)) {
        app->quit();
        return;
    }
    if (!closed) app->postToMain([this] { Destroy(); });
}

Qt::WindowFlags AppWindow::WindowFlags() const
{
    if (id() == 3) return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    return Qt::Window;
}

bool AppWindow::OnCreate()
{
    if (id() != 3) window()->setMinimumSize(minimumOn(window()->screen()));
    if (HostWindow::OnCreate()) return true;
    // The window stays empty; the windows after it are still made.
    LOG_WRN("AppWindow[%p] #%u engine failed", static_cast<void*>(this), id());
    m_failed = true;
    if (WindowHost* app = WindowHost::current()) app->postToMain([] { CreateNextWindow(); });
    return false;
}

void AppWindow::OnEngineCreated()
{
    if (WinChannel* channel = m_bridge->channel()) channel->init(*controller());
    // Registered once its native window and engine exist.
    if (m_drop && !m_drop->window()) m_drop->registerWindow(window());
}

bool AppWindow::HandleMessage(QEvent* event)
{
    if (m_drop && m_drop->handleEvent(event)) return true;
    switch (event->type()) {
    case QEvent::Close:
        m_closeAsked = true;
        if (WinChannel* channel = m_bridge->channel()) channel->sendCloseWindow();
        event->ignore();
        return true;
    case QEvent::Move:
    case QEvent::Resize: storePlacement(); break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (id() == 1)
            if (WindowHost* app = WindowHost::current())
                app->windowActivated(id(), event->type() == QEvent::WindowActivate);
        break;
    default: break;
    }
    return HostWindow::HandleMessage(event);
}

void AppWindow::storePlacement()
{
    if (!m_ready || (id() != 1 && id() != 2) || !window()) return;
    if (window()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
    if (WindowHost* app = WindowHost::current())
        if (WindowPlacement* store = app->placement()) store->save(id(), window()->geometry());
}

void AppWindow::OnReady()
{
    LOG_INF("AppWindow[%p] #%u is ready", static_cast<void*>(this), id());
    if (id() == 3)
        placeCall();
    else if (id() == 1 || id() == 2)
        placeMain();
    m_ready = true;
    if (WindowHost* app = WindowHost::current()) {
        if (app->isMainWindow(this)) app->mainWindowReady();
        app->postToMain([] { CreateNextWindow(); });
    }
}

void AppWindow::placeCall()
{
    QWidget* w = window();
    const int side = kCallSide;
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, side, side), 5, 5);
    w->setMask(QRegion(path.toFillPolygon().toPolygon()));
    w->setGeometry(centred(QSize(side, side), workArea(w->screen())));
}

void AppWindow::placeMain()
{
    QWidget* w = window();
    WindowHost* app = WindowHost::current();
    WindowPlacement* store = app ? app->placement() : nullptr;
    QRect r = store ? store->load(id()) : QRect();
    if (r.width() != 0) {
        if (!QGuiApplication::screenAt(r.topLeft())) {
            LOG_INF("Used monitor has gone away. Display app on center of primary monitor");
            QScreen* primary = QGuiApplication::primaryScreen();
            r = fitted(centred(r.size(), workArea(primary)), primary);
            if (store) store->save(id(), r);
        }
    } else {
        // The conference window's default is in device pixels: the minimum size bounds it.
        const QSize size = MonitorFit::defaultSize(id(), w->devicePixelRatioF()).expandedTo(w->minimumSize());
        r = fitted(centred(size, workArea(w->screen())), w->screen());
    }
    w->setGeometry(r);
    if (id() == 1)
        w->show();
    else
        w->hide();
}

void AppWindow::Show()
{
    QWidget* w = window();
    if (!w) return;
    if (id() == 3) {
        w->setGeometry(centred(QSize(kCallSide, kCallSide), workArea(QGuiApplication::primaryScreen())));
        w->show();
    } else {
        // Minimised, show() alone would leave it so (the tray's "Show window", a later start).
        if (w->isMinimized()) w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        w->show();
        w->raise();
        w->activateWindow();
    }
    if (WindowHost* app = WindowHost::current()) app->reapplyBadge();
}

void AppWindow::Hide()
{
    if (QWidget* w = window()) w->hide();
}

void AppWindow::MoveBy(int dx, int dy)
{
    if (QWidget* w = window()) w->move(w->pos() + QPoint(dx, dy));
}

void AppWindow::OnDestroy()
{
    LOG_MA1("AppWindow[%p]::OnDestroy()", static_cast<void*>(this));
    if (m_drop && m_drop->window()) m_drop->revokeWindow();
    if (WinChannel* channel = m_bridge->channel()) channel->close();
    m_bridge->onWindowClosed();
    HostWindow::OnDestroy();
}

void AppWindow::CreateNextWindow()
{
    for (uint32_t id = 1; id <= 3; ++id) {
        WinWindow::Ptr bridge = WinWindow::find(id);
        auto* w = bridge ? dynamic_cast<AppWindow*>(bridge->host()) : nullptr;
        if (!w) continue;
        if (w->isReady() || w->isFailed()) {
            LOG_DBG("AppWindow[%p] #%u is ready, check next", static_cast<void*>(w), id);
            continue;
        }
        if (w->isStarted()) {
            LOG_DBG("AppWindow[%p] #%u is started, wait for ready", static_cast<void*>(w), id);
            return;
        }
        LOG_EVT("AppWindow[%p] #%u do create window", static_cast<void*>(w), id);
        w->CreateNative(id == 2 ? "Tallik conference viewer" : "Tallik call");
        return;
    }
}
