/*
 * Ties the registered bridges and their listeners to one capture thread, and turns bridge requests
 * into changes of a listener's configuration or into lists posted back to the bridge. The
 * capture's lists are read, and item selections edited, under the capture lock, because the
 * capture thread works with the same objects. The call layer reaches the service through two
 * CallEnv hooks that live as long as the service does. While there is no thread, bridges can still
 * register, but they get no listener, their lists are empty and selection calls do nothing.
 */
#include "TKE/DisplayCaptureService.h"

#include "Log/Log.h"
#include "SILConfig.h"
#include "TKE/Application.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/DCTListener.h"
#include "TKE/DCTPresenterListener.h"

#include <atomic>
#include <mutex>

namespace TKE {

namespace {

std::atomic<DisplayCaptureService*> g_instance{nullptr};

// Forwards start and stop to the service's capture thread. It holds a plain reference, so the
// service must outlive it.
class CaptureThreadHook : public Hooks::Service {
public:
    explicit CaptureThreadHook(DisplayCaptureService& service) : m_service(service) {}
    void start() override { m_service.startCaptureThread(); }
    void stop() override { m_service.stopCaptureThread(); }

private:
    DisplayCaptureService& m_service;
};

} // namespace

DisplayCaptureService::DisplayCaptureService()
{
    g_instance.store(this);
    // A call that ends or loses its presentation stops presenting, on the main thread.
    Conf::CallEnv::get().stopPresenter = [] {
        if (Application* app = Application::instance())
            app->postToMain([] {
                // Looked up again when the task runs, since the service may have gone after the
                // task was posted.
                if (DisplayCaptureService* service = instance()) service->stopPresenting();
            });
    };
    Conf::CallEnv::get().presentingTask = [](UI::DCBridge* capture, std::function<bool()> sessionAlive,
                                             Conf::CallEnv::Task start) -> Conf::CallEnv::Task {
        // The counted reference keeps the bridge alive until the returned task has run or is
        // discarded.
        UI::DCBridge::Ptr held(capture);
        // A session that ended meanwhile presents nothing.
        return [held, sessionAlive = std::move(sessionAlive), start = std::move(start)] {
            if (!sessionAlive()) return;
            if (DisplayCaptureService* service = instance())
                service->startPresenting(start, held.get());
            else
                LOG_WRN("TKE:: no display-capture service to start screen sharing");
        };
    };
}

DisplayCaptureService::~DisplayCaptureService()
{
    // The hooks go first, so the call layer gets no new way into a service that is shutting down.
    Conf::CallEnv::get().stopPresenter = nullptr;
    Conf::CallEnv::get().presentingTask = nullptr;
    stopCaptureThread();
    // Clears the global only if it still points here; a service created later keeps its place.
    DisplayCaptureService* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
}

DisplayCaptureService* DisplayCaptureService::instance() noexcept
{
    return g_instance.load();
}

std::unique_ptr<Hooks::Service> DisplayCaptureService::captureThreadService()
{
    return std::make_unique<CaptureThreadHook>(*this);
}

QVCapture::QVDesktopCaptureThread* DisplayCaptureService::createThread()
{
    return QVCapture::QVDesktopCaptureThread::create(nullptr, kTickMs);
}

// Does nothing while a thread exists. The thread is published through setInstance before it starts
// to run.
void DisplayCaptureService::startCaptureThread()
{
    if (m_thread) return;
    m_thread = createThread();
    QVCapture::QVDesktopCaptureThread::setInstance(m_thread);
    m_thread->start();
}

void DisplayCaptureService::stopCaptureThread()
{
    if (!m_thread) return;
    // Stopping comes first because it makes the listeners delete themselves; only then is the
    // thread released and each pointer to a listener cleared.
    m_thread->stop();
    QVCapture::QVDesktopCaptureThread::setInstance(nullptr);
    m_thread->release();
    m_thread = nullptr;
    // The listeners deleted themselves when the thread stopped.
    for (Entry& e : m_entries) e.listener = nullptr;
    m_presenter = nullptr;
}

// Returns null for an unknown bridge. The pointer leads into m_entries, so adding or removing a
// bridge invalidates it.
DisplayCaptureService::Entry* DisplayCaptureService::find(UI::DCBridge* bridge)
{
    for (Entry& e : m_entries)
        if (e.bridge.get() == bridge) return &e;
    return nullptr;
}

// Copies the monitors into plain records under the lock, so the result can be used after the lock
// is released.
std::vector<UI::DCBridge::Monitor> DisplayCaptureService::monitorRecords() const
{
    std::vector<UI::DCBridge::Monitor> out;
    if (QVCapture::QVDesktopCapture* c = capture()) {
        std::lock_guard<std::recursive_mutex> guard(c->captureLock());
        for (const QVCapture::MonitorsList::Monitor& m : c->monitors()->monitors())
            out.push_back(UI::DCBridge::Monitor{m.name, m.left, m.top, m.width(), m.height()});
    }
    return out;
}

// Lists the items of one monitor, each marked with its selection in config, or as unselected when
// config is null. A negative monitor or one past the end gives an empty list.
std::vector<UI::DCBridge::SharedItem> DisplayCaptureService::itemRecords(int32_t monitor,
                                                                         QVCapture::SILConfig* config) const
{
    std::vector<UI::DCBridge::SharedItem> out;
    QVCapture::QVDesktopCapture* c = capture();
    if (!c || monitor < 0) return out;
    // The lock is recursive, so a caller such as selectAllItemsOnMonitor may already hold it.
    std::lock_guard<std::recursive_mutex> guard(c->captureLock());
    const auto& monitors = c->monitors()->monitors();
    if (static_cast<size_t>(monitor) >= monitors.size()) return out;
    std::vector<QVCapture::SharedItemsList::Item*> items;
    c->sharedItems()->collectItems(items, monitors[static_cast<size_t>(monitor)]);
    for (QVCapture::SharedItemsList::Item* i : items)
        out.push_back(UI::DCBridge::SharedItem{i->title, i->key, i->id, config && config->isItemSelected(i->id)});
    return out;
}

// Sets up the listener's configuration, registers the bridge, then posts it the monitors and, in
// items mode, the items of each monitor.
void DisplayCaptureService::addBridge(UI::DCBridge::Ptr bridge)
{
    QVCapture::QVDesktopCapture* c = capture();
    DCTListener* listener = c ? new DCTListener(bridge, *c) : nullptr;
    // Stays -1, which matches no monitor, unless items are being presented and the new bridge
    // takes over that selection.
    int32_t selected = -1;
    if (listener) {
        QVCapture::SILConfig* config = listener->config;
        QVCapture::SILConfig* main = c->mainConfig();
        std::lock_guard<std::recursive_mutex> guard(c->captureLock());
        if (!bridge->selectItemsToShare()) {
            config->wholeScreen = true;
            config->selectNewWindows = true;
            config->selectAll();
            // A bridge opened during a whole-screen presentation starts on the monitor being
            // presented.
            if (m_presenting && !m_sisMode) bridge->selectMonitor(main->getMonitor());
        } else if (m_presenting && m_sisMode) {
            config->assign(*main);
            selected = main->getMonitor();
            bridge->setSelectNewWindowsFlag(config->selectNewWindows);
        } else {
            config->wholeScreen = false;
            config->selectNewWindows = false;
        }
    }
    // The listener joins the thread only once its configuration is complete, since the thread may
    // call it from then on.
    if (listener) QVCapture::QVDesktopCaptureThread::addListener(m_thread, listener);
    m_entries.push_back(Entry{bridge, listener});
    if (c) c->updateLists();
    const std::vector<UI::DCBridge::Monitor> monitors = monitorRecords();
    bridge->postMonitors(monitors);
    if (!bridge->selectItemsToShare()) return;
    // With two monitors and selected 1, the list of monitor 0 is posted with updateSelection false
    // and that of monitor 1 with true.
    for (size_t j = 0; j < monitors.size(); ++j)
        bridge->postSharedItems(itemRecords(static_cast<int32_t>(j), listener ? listener->config : nullptr),
                                static_cast<int32_t>(j), static_cast<int32_t>(j) == selected);
}

void DisplayCaptureService::removeBridge(UI::DCBridge* bridge)
{
    Entry* e = find(bridge);
    if (!e) {
        LOG_PNC("TKE:: DCBridge[%p] not found for remove", static_cast<void*>(bridge));
        return;
    }
    // Removal makes the listener delete itself, so it must not be touched afterwards.
    if (e->listener && m_thread) QVCapture::QVDesktopCaptureThread::removeListener(m_thread, e->listener);
    // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B. The
    // test avoids moving an entry onto itself.
    if (e != &m_entries.back()) *e = std::move(m_entries.back());
    m_entries.pop_back();
}

void DisplayCaptureService::requestMonitors(UI::DCBridge* bridge)
{
    if (QVCapture::QVDesktopCapture* c = capture()) c->updateLists();
    bridge->postMonitors(monitorRecords());
}

// Refreshes the lists before reading them. A bridge without a listener still gets its items, all
// unselected.
void DisplayCaptureService::requestSharedItems(int32_t monitor, bool updateSelection, UI::DCBridge* bridge)
{
    if (QVCapture::QVDesktopCapture* c = capture()) c->updateLists();
    Entry* e = find(bridge);
    bridge->postSharedItems(itemRecords(monitor, e && e->listener ? e->listener->config : nullptr), monitor,
                            updateSelection);
}

void DisplayCaptureService::selectAllItemsOnMonitor(int32_t monitor, UI::DCBridge* bridge)
{
    Entry* e = find(bridge);
    QVCapture::QVDesktopCapture* c = capture();
    if (!e || !e->listener || !c || monitor < 0) return;
    // Held over both the reading and the marking, so the list can't change between them. Items on
    // other monitors keep their state.
    std::lock_guard<std::recursive_mutex> guard(c->captureLock());
    for (const UI::DCBridge::SharedItem& i : itemRecords(monitor, e->listener->config))
        e->listener->config->setState(i.id, true);
}

void DisplayCaptureService::setSelectNewWindows(bool on, UI::DCBridge* bridge)
{
    Entry* e = find(bridge);
    QVCapture::QVDesktopCapture* c = capture();
    if (!e || !e->listener || !c) return;
    std::lock_guard<std::recursive_mutex> guard(c->captureLock());
    e->listener->config->selectNewWindows = on;
}

void DisplayCaptureService::selectSingleItem(uint32_t id, UI::DCBridge* bridge)
{
    Entry* e = find(bridge);
    QVCapture::QVDesktopCapture* c = capture();
    if (!e || !e->listener || !c) return;
    std::lock_guard<std::recursive_mutex> guard(c->captureLock());
    QVCapture::SILConfig* config = e->listener->config;
    // Puts each item that already has a state into the same one before turning on the chosen item;
    // with id 0 nothing is turned on.
    for (const auto& s : config->states()) config->setItemState(s.first, 1);
    if (id != 0) config->setState(id, true);
}

void DisplayCaptureService::toggleItem(uint32_t id, UI::DCBridge* bridge)
{
    Entry* e = find(bridge);
    QVCapture::QVDesktopCapture* c = capture();
    if (!e || !e->listener || !c) return;
    std::lock_guard<std::recursive_mutex> guard(c->captureLock());
    QVCapture::SILConfig* config = e->listener->config;
    // Turns the item on only from NotShared; any other state turns it off.
    config->setState(id, config->getItemState(id) == QVCapture::SILConfig::NotShared);
}

void DisplayCaptureService::startPresenting(std::function<void()> startSharing, UI::DCBridge* bridge)
{
    const int32_t monitor = bridge->selectedMonitor();
    // Without a selected monitor nothing changes and startSharing is dropped.
    if (monitor < 0) return;
    if (QVCapture::QVDesktopCapture* c = capture()) {
        Entry* e = find(bridge);
        if (e && e->listener) {
            std::lock_guard<std::recursive_mutex> guard(c->captureLock());
            c->mainConfig()->assign(*e->listener->config);
        }
        // Set after the copy because a monitor-mode listener keeps moving its own configuration
        // from monitor to monitor; the bridge's choice must win.
        c->mainConfig()->setMonitor(monitor);
    }
    m_sisMode = bridge->selectItemsToShare();
    if (m_presenting) {
        // Presenting again replaces the presenter listener. The new one remembers no area, so it
        // reports the current one afresh.
        stopPresenter();
    } else {
        m_presenting = true;
    }
    startPresenter();
    if (!startSharing) return;
    // The call layer's way onto the engine thread.
    if (Conf::CallEnv::get().postToEngine) {
        Conf::CallEnv::get().postToEngine(std::move(startSharing));
    } else {
        LOG_WRN("TKE:: no engine thread to start screen sharing");
    }
}

// Harmless when nothing is presented, so a late or repeated stop request has no effect.
void DisplayCaptureService::stopPresenting()
{
    if (!m_presenting) return;
    m_presenting = false;
    stopPresenter();
}

// Adds at most one presenter listener. Without a thread none is added, though m_presenting stays
// set.
void DisplayCaptureService::startPresenter()
{
    if (m_presenter || !m_thread) return;
    m_presenter = new DCTPresenterListener();
    QVCapture::QVDesktopCaptureThread::addListener(m_thread, m_presenter);
}

// Does nothing here; a subclass can override it to follow the area.
void DisplayCaptureService::onPresentedArea(int32_t, int32_t, int32_t, int32_t) {}

void DisplayCaptureService::stopPresenter()
{
    if (!m_presenter) return;
    if (m_thread) QVCapture::QVDesktopCaptureThread::removeListener(m_thread, m_presenter);
    // Only forgotten, not deleted: the listener deletes itself on removal.
    m_presenter = nullptr;
}

} // namespace TKE
