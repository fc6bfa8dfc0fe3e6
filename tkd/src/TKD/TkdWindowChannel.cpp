/*
 * Connects a UI instance to its native window: init fetches the window and queue and registers the
 * static callbacks, which find the channel again through the context. Queue work runs in drain,
 * started by init or by the shell's wake-up. Requests to other windows are matched to their
 * answers by an id kept in m_pending. destroyWindow undoes the link and clears both pointers,
 * after which drain does nothing.
 */
#include "TKD/TkdWindowChannel.h"

#include "Log/Redact.h"
#include "Channel/Value.h"
#include "TKD/TkdAppConfig.h"
#include "TKD/TkdMediaSettings.h"
#include "TKD/UiContext.h"

#include <utility>

namespace TKD {

namespace {

QString address(const void* p)
{
    return QString("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

} // namespace

QString TkdWindowChannel::describe() const
{
    return QString("#%1 (%2 and %3)").arg(m_windowId).arg(address(m_window), address(m_queue));
}

void TkdWindowChannel::init(int32_t windowId)
{
    m_windowId = windowId;
    m_window = m_ctx.main.getWindow(windowId);
    m_queue = m_ctx.main.getQueue(m_window);
    TkdAppConfig::of(m_ctx).init();
    m_ctx.log.info("WindowChannel for " + describe() + " is ready");
    // Runs what is already queued before the link opens the window to requests from others.
    drain();
    m_ctx.gc.init();
    const tkd_wnd_Link link{m_ctx.callables.get<&TkdWindowChannel::__onRequest>(),
                            m_ctx.callables.get<&TkdWindowChannel::__onResponse>(),
                            m_ctx.callables.get<&TkdWindowChannel::__onAppError>()};
    // Set last, so the configuration and the queue are ready when the first request arrives.
    m_ctx.main.wnd_setLink(static_cast<uint32_t>(windowId), &link);
}

void TkdWindowChannel::drain()
{
    if (!m_queue) return;
    if (m_draining) {
        // Reached when a task in runAll causes another wake-up; the running loop below makes the
        // extra pass.
        m_drainAgain = true;
        return;
    }
    m_draining = true;
    try {
        do {
            m_drainAgain = false;
            // A task may destroy the window, which nulls m_queue; the loop condition then ends the
            // drain instead of running a null queue.
            m_ctx.main.runAll(m_queue);
        } while (m_drainAgain && m_queue);
    } catch (...) {
        // Without this reset, each later wake-up would take the nested branch and the queue would
        // never run again.
        m_draining = false;
        throw;
    }
    m_draining = false;
}

void TkdWindowChannel::onMethod(const std::string& method, const Channel::Value& args)
{
    if (method == "wakeUpQueue") {
        drain();
    } else if (method == "onCloseWindow") {
        m_ctx.log.event(QString("onCloseWindow %1 ...").arg(m_windowId));
        // A close handler replaces the default: the window then stays until something calls
        // destroyWindow.
        if (m_closeHandler)
            m_closeHandler();
        else
            destroyWindow();
    } else if (method == "onDropFile") {
        // Null when the argument is not a string; the handler then gets an empty text.
        const std::string* path = args.get<std::string>();
        const QString text = path ? QString::fromStdString(*path) : QString();
        // The path stays out of the log (it names the user's folders): its size stands in.
        m_ctx.log.debug("On user drop file [" + QString::fromStdString(Log::textSize(text.toStdString())) + "]");
        if (m_dropFileHandler) m_dropFileHandler(text);
    } else {
        m_ctx.log.panic("Unknown method call [" + QString::fromStdString(method) + "]");
    }
}

void TkdWindowChannel::doIPC(int32_t code, const QString& text, int32_t target, ResponseHandler onResponse)
{
    uint32_t requestId = 0;
    if (onResponse) {
        // Ids start at 1, because 0 tells the receiving window that no answer is wanted.
        requestId = ++m_lastRequestId;
        m_pending[requestId] = std::move(onResponse);
    }
    m_ctx.main.wnd_sendRequest(static_cast<uint32_t>(m_windowId), static_cast<uint32_t>(code), requestId,
                               static_cast<uint32_t>(target), m_ctx.tkd.tmpStr1(text));
}

void TkdWindowChannel::hideWindow()
{
    m_ctx.sendToHost("hideWindow");
}

void TkdWindowChannel::destroyWindow()
{
    m_ctx.log.info("WindowChannel destroy window " + describe() + " ...");
    // The link goes first, while the window still exists, and the media settings are released
    // before it too.
    m_ctx.main.wnd_resetLink(static_cast<uint32_t>(m_windowId));
    TkdMediaSettings::destroyAllInstances(m_ctx);
    m_ctx.main.destroyWindown(m_window);
    m_window = nullptr;
    m_queue = nullptr;
    TkdAppConfig::of(m_ctx).destroy();
}

void TkdWindowChannel::__onRequest(UiContext& ctx, uint32_t code, uint32_t requestId, uint32_t sender,
                                   const char* bytes, int32_t length)
{
    TkdWindowChannel& self = ctx.channel;
    const QString text = Tkd::str2(bytes, length);
    ctx.log.debug(
        QString("On IPC call %1, request: %2, from: %3, data: [%4]").arg(code).arg(requestId).arg(sender).arg(text));
    std::optional<QString> answer;
    // Saves the flag of a request whose handler is still running. If that handler leads to a
    // nested request here, the nested one starts with false, and the exchange below puts the outer
    // value back, so withholdReply affects only the request that called it.
    const bool outer = std::exchange(self.m_withholdReply, false);
    if (self.m_requestHandler) answer = self.m_requestHandler(static_cast<int32_t>(code), text);
    const bool withheld = std::exchange(self.m_withholdReply, outer);
    if (requestId == 0 || withheld) return;
    // Without a handler, or when it gives no answer, an empty text is still sent, so the sender's
    // pending entry is released.
    ctx.main.wnd_sendResponse(requestId, sender, ctx.tkd.tmpStr1(answer.value_or(QString())));
}

void TkdWindowChannel::__onResponse(UiContext& ctx, uint32_t requestId, const char* bytes, int32_t length)
{
    TkdWindowChannel& self = ctx.channel;
    const QString text = Tkd::str2(bytes, length);
    ctx.log.debug(QString("On response %1 [%2]").arg(requestId).arg(text));
    auto it = self.m_pending.find(requestId);
    if (it == self.m_pending.end()) {
        ctx.log.panic(QString("Request %1 not found").arg(requestId));
        return;
    }
    ResponseHandler handler = std::move(it->second);
    // Erased before the call, so the handler runs once and may itself send a request that changes
    // m_pending.
    self.m_pending.erase(it);
    handler(text);
}

void TkdWindowChannel::__onAppError(UiContext& ctx, uint32_t type, int32_t code, tkd_error* error)
{
    TkdWindowChannel& self = ctx.channel;
    if (!self.m_appErrorHandler) return;
    const QString title = Tkd::str(ctx.main.err_title(error));
    const QString message = Tkd::str(ctx.main.err_message(error));
    self.m_appErrorHandler(type, code, title, message);
}

} // namespace TKD
