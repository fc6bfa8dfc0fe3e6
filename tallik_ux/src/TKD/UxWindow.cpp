/*
 * Gives windows their ids, keeps the registry that finds them by id, and carries calls to the
 * thread that must run them. Native operations go through postMain and then tell the UI by
 * sendRequest; requests and responses go through the window's own queue to the callbacks in
 * m_link. Posted tasks hold a reference to the window, so it lives at least until they have run. A
 * window can be found from init until destroy.
 */
#include "TKD/Handle.h"
#include "TKD/UxWindow.h"
#include "TKD/PostMain.h"

#include "Log/Log.h"
#include "TKE/Application.h"

#include <atomic>
#include <map>
#include <mutex>

namespace TKD {

namespace {

std::atomic<uint32_t> g_lastId{0};

// The registry: one reference per registered window.
struct Registry {
    std::mutex mutex;
    std::map<uint32_t, UxWindow*> windows;
};

Registry& registry()
{
    // Created once and not deleted, so a window unregistered during static destruction still finds
    // the mutex and the map.
    static Registry* r = new Registry();
    return *r;
}

} // namespace

// The first window built gets 0 + 1 = 1, the id that postShowMain and postHideMain look up.
UxWindow::UxWindow() : m_id(g_lastId.fetch_add(1, std::memory_order_acq_rel) + 1)
{
    LOG_MA1("TKD::UxWindow[%p]::UxWindow(%u)", static_cast<void*>(this), m_id);
}

UxWindow::~UxWindow()
{
    LOG_MA1("TKD::UxWindow[%p]::~UxWindow(%u)", static_cast<void*>(this), m_id);
}

void UxWindow::init()
{
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto [it, added] = r.windows.emplace(m_id, this);
        if (!added) return;
    }
    // This reference belongs to the map entry; a repeated init returns above and takes no second
    // one.
    addRef();
    LOG_EVT("TKD:: UxWindow[%p] #%u inited", static_cast<void*>(this), m_id);
}

void UxWindow::destroy()
{
    LOG_EVT("TKD:: UxWindow[%p] #%u destroy ...", static_cast<void*>(this), m_id);
    bool removed = false;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.windows.find(m_id);
        if (it != r.windows.end() && it->second == this) {
            r.windows.erase(it);
            removed = true;
        }
    }
    // Done outside the lock and last, since it may delete this window. A second destroy finds no
    // entry and releases nothing.
    if (removed) release();
}

void UxWindow::move(int32_t /*dx*/, int32_t /*dy*/) {}

void UxWindow::onAppError(TKE::AppError* error)
{
    if (m_link.onError) m_link.onError(error->code, error->value, TKD::handleOf<tkd_error>(error));
}

void UxWindow::main_bringToFront()
{
    LOG_PNC("TKD::UxWindow::main_bringToFront not implemented");
}

UxWindow::Ptr UxWindow::find(uint32_t id)
{
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.windows.find(id);
        // The reference is taken under the lock: destroy must erase the entry under the same lock
        // before it releases, so the registry's reference still holds here.
        if (it != r.windows.end()) return Ptr(it->second);
    }
    LOG_WRN("TKD:: UxWindow with id %u not found", id);
    return nullptr;
}

void UxWindow::postShowMain()
{
    if (Ptr main = find(1)) main->postShow();
}

void UxWindow::postHideMain()
{
    if (Ptr main = find(1)) main->postHide();
}

void UxWindow::postNative(Native op)
{
    Ptr self(this);
    postMain([self, op] {
        if (!TKE::Application::isRunning()) return;
        switch (op) {
        case Native::Show: self->show(); break;
        case Native::Hide: self->hide(); break;
        case Native::BringToFront: self->main_bringToFront(); break;
        }
        // BringToFront reports "show" as well; only Hide reports "hide".
        self->sendRequest(0, kShowHide, 0, op == Native::Hide ? "hide" : "show");
    });
}

void UxWindow::postToQueue(TKE::UIQueue::Task task)
{
    // Until setQueue has supplied a queue, tasks are dropped and not kept for later.
    if (m_queue)
        m_queue->post(std::move(task));
    else
        LOG_PNC("TKD:: UxWindow[%p] #%u has no queue, task dropped", static_cast<void*>(this), m_id);
}

void UxWindow::sendRequest(uint32_t senderId, uint32_t code, uint32_t requestId, std::string payload)
{
    Ptr self(this);
    postToQueue([self, senderId, code, requestId, payload = std::move(payload)] {
        if (TKE::Application::isRunning()) self->callRequest(senderId, code, requestId, payload);
    });
}

void UxWindow::sendResponse(uint32_t requestId, std::string payload)
{
    Ptr self(this);
    postToQueue([self, requestId, payload = std::move(payload)] {
        if (!TKE::Application::isRunning()) return;
        // The link is read when the task runs, so a link reset meanwhile gets no call. The payload
        // belongs to the task, so the callback must copy what it wants to keep.
        if (tkd_wnd_ResponseFn fn = self->m_link.onResponse)
            fn(requestId, payload.data(), static_cast<int32_t>(payload.size()));
    });
}

void UxWindow::callRequest(uint32_t senderId, uint32_t code, uint32_t requestId, const std::string& payload)
{
    // The callback takes the sender third, after the code and the request id, while this method
    // takes it first.
    if (tkd_wnd_RequestFn fn = m_link.onRequest)
        fn(code, requestId, senderId, payload.data(), static_cast<int32_t>(payload.size()));
}

} // namespace TKD
