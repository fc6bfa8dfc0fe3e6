#pragma once
// TKE::DisplayCaptureService: the process-wide owner of the desktop capture thread and the registry
// of the display-capture bridges. Each bridge has a capture listener (TKE::DCTListener) with its
// own shared-items configuration that grabs the bridge's monitor previews; presenting copies the
// chosen bridge's configuration into the capture's main one, selects its monitor, adds the
// presenter listener and has the call session start sharing. Every operation runs on the main
// thread (bridges post them there); listeners run on the capture thread "QVDCT". The listeners
// delete themselves when removed or when the thread stops, so stopping the thread forgets them:
// a bridge removed afterwards hands no freed listener to a thread.
#include "QVDesktopCaptureThread.h"
#include "TKE/AppHooks.h"
#include "TKE/UI/DCBridge.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace TKE {

class DCTListener;
class DCTPresenterListener;

class DisplayCaptureService : public Hooks::Service {
public:
    static constexpr int32_t kTickMs = 40;

    DisplayCaptureService();
    ~DisplayCaptureService() override;
    static DisplayCaptureService* instance() noexcept;

    void start() override { startCaptureThread(); }
    void stop() override { stopCaptureThread(); }
    void startCaptureThread();
    void stopCaptureThread();
    // A service whose start and stop are this one's capture thread (Application::createCaptureThread).
    std::unique_ptr<Hooks::Service> captureThreadService();

    void addBridge(UI::DCBridge::Ptr bridge);
    void removeBridge(UI::DCBridge* bridge);
    void requestMonitors(UI::DCBridge* bridge);
    void requestSharedItems(int32_t monitor, bool updateSelection, UI::DCBridge* bridge);
    void selectAllItemsOnMonitor(int32_t monitor, UI::DCBridge* bridge);
    void setSelectNewWindows(bool on, UI::DCBridge* bridge);
    void selectSingleItem(uint32_t id, UI::DCBridge* bridge);
    void toggleItem(uint32_t id, UI::DCBridge* bridge);
    // startSharing is the call session's start of screen sharing, posted to the engine thread.
    void startPresenting(std::function<void()> startSharing, UI::DCBridge* bridge);
    void stopPresenting();

    // Any thread (the C interface reads it on a UI thread).
    bool isSISMode() const noexcept { return m_sisMode.load(); }
    bool isPresenting() const noexcept { return m_presenting; }
    QVCapture::QVDesktopCaptureThread* captureThread() const noexcept { return m_thread; }
    size_t bridgeCount() const noexcept { return m_entries.size(); }

    virtual void startPresenter();
    // The shared area in the image's pixels; the desktop shell moves its frame there.
    virtual void onPresentedArea(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void stopPresenter();

protected:
    // The capture thread (QVDesktopCaptureThread::create with no listener and kTickMs).
    virtual QVCapture::QVDesktopCaptureThread* createThread();

private:
    struct Entry {
        UI::DCBridge::Ptr bridge;
        DCTListener* listener = nullptr;
    };
    Entry* find(UI::DCBridge* bridge);
    std::vector<UI::DCBridge::Monitor> monitorRecords() const;
    std::vector<UI::DCBridge::SharedItem> itemRecords(int32_t monitor, QVCapture::SILConfig* config) const;
    QVCapture::QVDesktopCapture* capture() const noexcept { return m_thread ? m_thread->capture() : nullptr; }

    std::vector<Entry> m_entries;
    bool m_presenting = false;
    std::atomic<bool> m_sisMode{false};
    DCTPresenterListener* m_presenter = nullptr;
    QVCapture::QVDesktopCaptureThread* m_thread = nullptr;
};

} // namespace TKE
