// Exports of the window registry and of requests between windows.
#include "tkd_api.h"
#include "TKD/Handle.h"
#include "TKD/PostMain.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Text.h"
#include "TKD/UxWindow.h"
#include "TKE/Application.h"

using TKD::guarded;
using TKD::postMain;
using TKD::UxWindow;

// Finds windows by id and passes requests on to them. tkd_getWindow gives the caller a counted
// reference, which tkd_destroyWindown takes back; the other exports look the window up for each
// call and hold it only while they use it. Destroying and moving run as tasks posted with
// postMain(), while the rest call the window directly. An unknown id ends the call without effect,
// with a log line in some exports.
tkd_window* tkd_getWindow(int32_t windowId) noexcept
{
    return TKD::handleOf<tkd_window>(guarded<void*>(__func__, [&]() -> void* {
        UxWindow::Ptr w = UxWindow::find(static_cast<uint32_t>(windowId));
        if (!w) {
            LOG_PNC("TKD:: failed get window %i", windowId);
            return nullptr;
        }
        // detach() gives the reference to the caller instead of dropping it when w goes out of
        // scope.
        return w.detach();
    }));
}

void tkd_destroyWindown(tkd_window* window) noexcept
{
    guarded<void>(__func__, [&] {
        // Must come first, because the task below calls through w without a null test.
        if (!window) return;
        // The caller's reference moves into the task.
        auto w = UxWindow::Ptr::adopt(TKD::objectOrNull<UxWindow>(window));
        postMain([w] { w->destroy(); });
    });
}

void tkd_wnd_setLink(uint32_t windowId, const tkd_wnd_Link* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (!link) return;
        if (UxWindow::Ptr w = UxWindow::find(windowId)) w->setLink(*link);
    });
}

void tkd_wnd_resetLink(uint32_t windowId) noexcept
{
    guarded<void>(__func__, [&] {
        if (UxWindow::Ptr w = UxWindow::find(windowId)) w->resetLink();
    });
}

void tkd_wnd_show(uint32_t windowId, int32_t bringToFront) noexcept
{
    guarded<void>(__func__, [&] {
        UxWindow::Ptr w = UxWindow::find(windowId);
        if (!w) {
            LOG_FLT("TKD:: window %u not found for show", windowId);
            return;
        }
        w->postShow();
        // Posted after the show, so the raise is requested for a window already asked to appear.
        if (bringToFront != 0) w->postBringToFront();
    });
}

void tkd_wnd_hide(uint32_t windowId) noexcept
{
    guarded<void>(__func__, [&] {
        UxWindow::Ptr w = UxWindow::find(windowId);
        if (!w) {
            LOG_PNC("TKD:: window %u not found for hide", windowId);
            return;
        }
        w->postHide();
    });
}

void tkd_wnd_move(uint32_t windowId, int32_t dx, int32_t dy) noexcept
{
    guarded<void>(__func__, [&] {
        // The values are captured by copy because the task can outlive this call. The lookup is
        // inside the task, so a window that is gone by then is just skipped.
        postMain([windowId, dx, dy] {
            if (UxWindow::Ptr w = UxWindow::find(windowId)) w->move(dx, dy);
        });
    });
}

void tkd_wnd_sendRequest(uint32_t senderId, uint32_t code, uint32_t requestId, uint32_t targetId,
                         tkd_string* payload) noexcept
{
    guarded<void>(__func__, [&] {
        UxWindow::Ptr w = UxWindow::find(targetId);
        if (!w) {
            LOG_PNC("Window %u not found for IPC call %u", targetId, code);
            return;
        }
        w->sendRequest(senderId, code, requestId, TKD::textOf(payload));
    });
}

void tkd_wnd_sendResponse(uint32_t requestId, uint32_t targetId, tkd_string* payload) noexcept
{
    guarded<void>(__func__, [&] {
        UxWindow::Ptr w = UxWindow::find(targetId);
        if (!w) {
            LOG_PNC("Window %u not found for response %u", targetId, requestId);
            return;
        }
        w->sendResponse(requestId, TKD::textOf(payload));
    });
}
