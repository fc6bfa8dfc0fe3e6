#pragma once
// AppWindow: a program window hosting the UI module: its bridge in the window registry, its kind
// by window id (1 main, 2 conference viewer, 3 incoming call, others made over the channel), the
// placement rules and the one-after-the-other creation of the secondary windows. The close box
// only tells the UI ("onCloseWindow"). It is its bridge's BridgedWindow. Thread: the GUI thread.
#include "BridgedWindow.h"
#include "DropTarget.h"
#include "HostWindow.h"
#include "WinWindow.h"

#include <memory>
#include <utility>

class AppWindow : public HostWindow, public BridgedWindow {
public:
    static constexpr int kCallSide = 600;

    AppWindow(EngineProject project, bool dropTarget);
    ~AppWindow() override;

    const WinWindow::Ptr& bridge() const { return m_bridge; }
    uint32_t id() const { return m_bridge->id(); }
    bool isReady() const { return m_ready; }
    bool isStarted() const { return m_started; }
    // The module or its instance failed: the window stays empty and is skipped.
    bool isFailed() const { return m_failed; }
    bool hasDropTarget() const { return m_drop != nullptr; }
    // Whether its close box was used since the last call.
    bool takeCloseAsked() { return std::exchange(m_closeAsked, false); }

    // Entry arguments: kind, window id in decimal, payload.
    void SetEntryArguments(const std::string& kind, const std::string& payload);
    void Init();
    void CreateNative(const std::string& title);
    bool isMainWindow() const override;
    WinChannel::Ptr openChannel(uint32_t windowId) override;
    void Show() override;
    void Hide() override;
    void MoveBy(int dx, int dy) override;
    std::shared_ptr<TextureRegistrar> textures() const override;
    void bridgeDetached(bool closed) override;

    // Creates the first of windows 1–3 that is not ready yet, unless it is being created.
    static void CreateNextWindow();

protected:
    Qt::WindowFlags WindowFlags() const override;
    bool HandleMessage(QEvent* event) override;
    uint32_t ModuleWindowId() const override { return id(); }
    bool OnCreate() override;
    void OnDestroy() override;
    void OnEngineCreated() override;
    void OnReady() override;

private:
    void placeMain();
    void placeCall();
    void storePlacement();

    WinWindow::Ptr m_bridge;
    std::unique_ptr<DropTarget> m_drop;
    QPoint m_origin{10, 10};
    QSize m_size{1200, 900};
    bool m_ready = false;
    bool m_started = false;
    bool m_failed = false;
    bool m_closeAsked = false;
};
