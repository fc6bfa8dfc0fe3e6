#include "WinWindow.h"

#include "AppWindow.h"
#include "DesktopApplication.h"
#include "Log/Log.h"
#include "WinUiQueue.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

std::atomic<uint32_t> g_nextId{1};

struct Registry {
    std::mutex lock;
    std::map<uint32_t, std::weak_ptr<WinWindow>> windows;
};

Registry& registry()
{
    static Registry r;
    return r;
}

void unregister(uint32_t id)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    r.windows.erase(id);
}

} // namespace

WinWindow::WinWindow(AppWindow* host) : m_id(g_nextId.fetch_add(1)), m_host(host) {}

WinWindow::~WinWindow() { unregister(m_id); }

uint32_t WinWindow::nextId() { return g_nextId.load(); }

std::shared_ptr<WinWindow> WinWindow::find(uint32_t id)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.windows.find(id);
    return it != r.windows.end() ? it->second.lock() : nullptr;
}

void WinWindow::init()
{
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> g(r.lock);
        r.windows[m_id] = weak_from_this();
    }
    DesktopApplication* app = DesktopApplication::instance();
    if (app && app->isMainWindow(m_host)) {
        m_queue = TKE::UIQueue::Ptr(TKE::Application::mainQueue());
        m_channel = app->mainChannel();
        return;
    }
    if (!app) return;
    m_channel = std::make_shared<WinChannel>(m_id, *app);
    m_queue = TKE::UIQueue::Ptr::adopt(new WinUiQueue(m_channel));
}

void WinWindow::show()
{
    if (!m_host) {
        LOG_PNC("WinWindow[%p] %u no app window for show", static_cast<void*>(this), m_id);
        return;
    }
    m_host->Show();
}

void WinWindow::hide()
{
    if (!m_host) {
        LOG_PNC("WinWindow[%p] %u no app window for hide", static_cast<void*>(this), m_id);
        return;
    }
    m_host->Hide();
}

void WinWindow::move(int dx, int dy)
{
    if (m_host) m_host->MoveBy(dx, dy);
}

void WinWindow::destroy()
{
    LOG_MA1("WinWindow[%p]::destroy()", static_cast<void*>(this));
    if (!m_host) {
        LOG_PNC("WinWindow[%p] %u already destroyed", static_cast<void*>(this), m_id);
        return;
    }
    AppWindow* host = m_host;
    m_host = nullptr;
    unregister(m_id);
    DesktopApplication* app = DesktopApplication::instance();
    if (!app) return;
    if (app->isMainWindow(host)) {
        app->quit();
        return;
    }
    app->postToMain([host] { host->Destroy(); });
}

void WinWindow::onWindowClosed()
{
    LOG_MA1("WinWindow[%p]::onWindowClosed()", static_cast<void*>(this));
    if (!m_host) return;
    // The native window is gone already: detach without destroying it again.
    AppWindow* host = m_host;
    m_host = nullptr;
    unregister(m_id);
    DesktopApplication* app = DesktopApplication::instance();
    if (app && app->isMainWindow(host)) app->quit();
}
