#pragma once
// TKD::TkdWindowChannel: binds one UI instance to its native window and task queue, answers the
// shell's methods on the window's channel ("wakeUpQueue" drains the queue: every model callback
// runs inside that drain), and sends and answers requests between windows. A wake-up during a
// drain drains again after it; drains never nest. Thread: its UI thread only.
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace Channel {
class Value;
}

namespace TKD {

class UiContext;

class TkdWindowChannel {
public:
    using RequestHandler = std::function<std::optional<QString>(int32_t code, const QString& text)>;
    using ResponseHandler = std::function<void(const QString& text)>;
    using AppErrorHandler =
        std::function<void(uint32_t type, int32_t code, const QString& title, const QString& message)>;

    explicit TkdWindowChannel(UiContext& ctx) : m_ctx(ctx) {}
    TkdWindowChannel(const TkdWindowChannel&) = delete;
    TkdWindowChannel& operator=(const TkdWindowChannel&) = delete;

    void init(int32_t windowId);
    // A method the shell sent on the window's channel.
    void onMethod(const std::string& method, const Channel::Value& args);
    // Sends a request to window target; with onResponse, the answer reaches it once.
    void doIPC(int32_t code, const QString& text, int32_t target, ResponseHandler onResponse = {});
    void hideWindow();
    void destroyWindow();

    void setRequestHandler(RequestHandler h) { m_requestHandler = std::move(h); }
    void setAppErrorHandler(AppErrorHandler h) { m_appErrorHandler = std::move(h); }
    void setCloseHandler(std::function<void()> h) { m_closeHandler = std::move(h); }
    void setDropFileHandler(std::function<void(const QString&)> h) { m_dropFileHandler = std::move(h); }
    // From inside the request handler: the request being handled gets no answer, not even an empty
    // one, so its sender's reply callback is not called.
    void withholdReply() { m_withholdReply = true; }

    int32_t windowId() const { return m_windowId; }
    tkd_window* window() const { return m_window; }
    tkd_queue* queue() const { return m_queue; }
    size_t pendingRequests() const { return m_pending.size(); }

    static void __onRequest(UiContext& ctx, uint32_t code, uint32_t requestId, uint32_t sender, const char* bytes,
                            int32_t length);
    static void __onResponse(UiContext& ctx, uint32_t requestId, const char* bytes, int32_t length);
    static void __onAppError(UiContext& ctx, uint32_t type, int32_t code, tkd_error* error);

private:
    void drain();
    QString describe() const;

    UiContext& m_ctx;
    int32_t m_windowId = -1;
    tkd_window* m_window = nullptr;
    tkd_queue* m_queue = nullptr;
    bool m_draining = false;
    bool m_drainAgain = false;
    bool m_withholdReply = false;
    std::map<uint32_t, ResponseHandler> m_pending;
    uint32_t m_lastRequestId = 0;
    RequestHandler m_requestHandler;
    AppErrorHandler m_appErrorHandler;
    std::function<void()> m_closeHandler;
    std::function<void(const QString&)> m_dropFileHandler;
};

} // namespace TKD
