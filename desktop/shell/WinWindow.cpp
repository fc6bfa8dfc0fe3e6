/*
 * Connects the interface's window object to the native window that hosts it. init registers the
 * window and picks its queue, and native operations are then passed to m_host. Both ways of
 * ending, destroy from the interface and onWindowClosed from the host, meet in detach, which
 * clears m_host; from then on show and hide are logged and refused.
 */
#include "WinWindow.h"

#include "BridgedWindow.h"
#include "Log/Log.h"
#include "TKD/UxQueue.h"
#include "TKE/Application.h"
#include "WinTexture.h"
#include "WinVideoViewer.h"

WinWindow::WinWindow(BridgedWindow* host) : m_host(host) {}

WinWindow::~WinWindow() = default;

WinWindow::Ptr WinWindow::find(uint32_t id)
{
    TKD::UxWindow::Ptr w = TKD::UxWindow::find(id);
    // A registered window of another class fails the cast and gives null, just like an unknown id.
    return Ptr(dynamic_cast<WinWindow*>(w.get()));
}

void WinWindow::init()
{
    TKD::UxWindow::init();
    if (!m_host) return;
    const bool main = m_host->isMainWindow();
    // The main window opens a channel too, though its queue does not use it. Another window for
    // which no channel opens gets no queue here.
    m_channel = m_host->openChannel(id());
    if (main)
        setQueue(TKE::UIQueue::Ptr(TKE::Application::mainQueue()));
    else if (m_channel)
        setQueue(makeRef<TKD::UxQueue>(m_channel));
}

void WinWindow::show()
{
    if (!m_host) {
        LOG_PNC("WinWindow[%p] %u no app window for show", static_cast<void*>(this), id());
        return;
    }
    m_host->Show();
}

void WinWindow::hide()
{
    if (!m_host) {
        LOG_PNC("WinWindow[%p] %u no app window for hide", static_cast<void*>(this), id());
        return;
    }
    m_host->Hide();
}

// The host's show brings a window to the front (and places the call window).
void WinWindow::main_bringToFront()
{
    if (m_host) m_host->Show();
}

void WinWindow::move(int32_t dx, int32_t dy)
{
    if (m_host) m_host->MoveBy(dx, dy);
}

void WinWindow::destroy()
{
    detach(false);
}

void WinWindow::onWindowClosed()
{
    LOG_MA1("WinWindow[%p]::onWindowClosed()", static_cast<void*>(this));
    if (m_host) detach(true);
}

void WinWindow::detach(bool closed)
{
    LOG_MA1("WinWindow[%p]::destroy()", static_cast<void*>(this));
    if (!m_host) {
        LOG_PNC("WinWindow[%p] %u already destroyed", static_cast<void*>(this), id());
        return;
    }
    // Keeps this object alive to the end of the method, even if unregistering or the host drops
    // the other references.
    Ptr self(this);
    BridgedWindow* host = m_host;
    // Cleared before the calls below, so an onWindowClosed that arrives during them finds no host
    // and does not detach again.
    m_host = nullptr;
    TKD::UxWindow::destroy();
    // A closed native window is gone already: the host does not destroy it again.
    host->bridgeDetached(closed);
}

RefObj::Ptr<TKD::UxVideoViewer> WinWindow::createVideoViewer()
{
    return RefObj::Ptr<TKD::UxVideoViewer>::adopt(new WinVideoViewer(Ptr(this)));
}

RefObj::Ptr<TKD::UxTexture> WinWindow::createTexture()
{
    // The lambda holds a reference to the window, so a texture may ask for the registrar at any
    // later time; after detach it gets null.
    return RefObj::Ptr<TKD::UxTexture>::adopt(new WinTexture([self = Ptr(this)] { return self->textureRegistrar(); }));
}

std::shared_ptr<TextureRegistrar> WinWindow::textureRegistrar() const
{
    return m_host ? m_host->textures() : nullptr;
}
