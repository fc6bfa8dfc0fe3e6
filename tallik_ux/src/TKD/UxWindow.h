#pragma once
// TKD::UxWindow: one window that shows a UI: its process-wide id (from 1, never reused), its UI
// queue and the link through which native code calls its UI. Registered windows are found by id
// from any thread. Requests, responses and errors reach the UI only through the window's queue;
// show, hide, bring-to-front and move run on the main thread. The platform supplies the native
// window operations.
#include "RefObj.h"
#include "TKE/AppError.h"
#include "TKE/UIQueue.h"
#include "tkd_api.h"

#include <cstdint>
#include <string>

namespace TKD {

class UxTexture;
class UxVideoViewer;

class UxWindow : public RefObj {
public:
    using Ptr = RefObj::Ptr<UxWindow>;

    // Request codes the native core sends itself.
    static constexpr uint32_t kShowHide = 0;
    static constexpr uint32_t kConferenceStart = 1;
    static constexpr uint32_t kOpenUserCard = 3;
    static constexpr uint32_t kRestriction = 5;
    static constexpr uint32_t kMainActive = 7;
    static constexpr uint32_t kTokenRefreshStarted = 8;
    static constexpr uint32_t kTokenRevoked = 9;
    static constexpr uint32_t kTokenUpdated = 10;
    static constexpr uint32_t kOpenPhoneTab = 11;

    UxWindow();
    ~UxWindow() override;

    // Main thread: the native window operations.
    virtual void hide() = 0;
    virtual void show() = 0;
    // Registers the window; the platform then attaches its queue.
    virtual void init();
    // Unregisters the window.
    virtual void destroy();
    virtual void move(int32_t dx, int32_t dy);
    // UI thread: the link's error callback, when set.
    virtual void onAppError(TKE::AppError* error);
    virtual RefObj::Ptr<UxVideoViewer> createVideoViewer() = 0;
    virtual RefObj::Ptr<UxTexture> createTexture() = 0;
    virtual void main_bringToFront();

    // A new reference to the registered window, or null (logged).
    static Ptr find(uint32_t id);
    static void postShowMain();
    static void postHideMain();

    void postShow() { postNative(Native::Show); }
    void postHide() { postNative(Native::Hide); }
    void postBringToFront() { postNative(Native::BringToFront); }
    // Delivers through this window's queue; dropped when the link is not set when the task runs.
    void sendRequest(uint32_t senderId, uint32_t code, uint32_t requestId, std::string payload);
    void sendResponse(uint32_t requestId, std::string payload);
    // Only on this window's UI thread: the request callback at once.
    void callRequest(uint32_t senderId, uint32_t code, uint32_t requestId, const std::string& payload);

    // UI thread of the window.
    void setLink(const tkd_wnd_Link& link) noexcept { m_link = link; }
    void resetLink() noexcept { m_link = tkd_wnd_Link{}; }
    const tkd_wnd_Link& link() const noexcept { return m_link; }

    void setQueue(TKE::UIQueue::Ptr queue) { m_queue = std::move(queue); }
    const TKE::UIQueue::Ptr& queue() const noexcept { return m_queue; }
    uint32_t id() const noexcept { return m_id; }

private:
    enum class Native { Show, Hide, BringToFront };
    void postNative(Native op);
    void postToQueue(TKE::UIQueue::Task task);

    tkd_wnd_Link m_link{};
    TKE::UIQueue::Ptr m_queue;
    const uint32_t m_id;
};

} // namespace TKD
