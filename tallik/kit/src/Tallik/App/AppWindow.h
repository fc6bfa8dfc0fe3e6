#pragma once
// Tallik::App::AppWindow: the root widget of every window kind: the content fills it, the overlay
// and route layers lie above it (Widgets::OverlayRoot), and the window's default-focus registry
// and shown state live with it. The registry and the state are the context's (one per window,
// reached by the static members); the widget is their view. GUI thread only.
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::App {

class AppWindow : public QWidget {
public:
    // The window's shared state, ctx.single<AppWindow::Shared>().
    struct Shared {
        explicit Shared(TKD::UiContext&) {}
        // Registration order; the flag marks a default node.
        std::vector<std::pair<QPointer<QWidget>, bool>> focusNodes;
        double pixelRatio = 1;
        bool shown = false;
        QPointer<AppWindow> window;
        // Context of the application's focus-change connection, made with the first node.
        std::unique_ptr<QObject> focusWatch;
        // The lifecycle fix-up while the window is shown; 0 while hidden.
        uint64_t fixupTimer = 0;
    };

    static constexpr int kFixupMs = 250;

    AppWindow(TKD::UiContext& ctx, QWidget* content, QColor background, QWidget* parent = nullptr);
    ~AppWindow() override;

    static AppWindow* of(TKD::UiContext& ctx);
    QWidget* content() const { return m_content; }

    // The device pixel ratio the window saw last; 1 when it reports none.
    static double pixelRatio(TKD::UiContext& ctx);

    // Registers a node (a second registration keeps the first flag) and fixes the focus on the
    // next turn; a default node takes the focus when no registered node has it and no popup is up.
    static void addFocusNode(TKD::UiContext& ctx, QWidget* node, bool isDefault);
    static void delFocusNode(TKD::UiContext& ctx, QWidget* node);
    // After each change of the overlay: with nothing shown, the focus is fixed at once.
    static void onOverlayChanged(TKD::UiContext& ctx);

    // Shown: the lifecycle fix-up runs now and every 250 ms until hidden.
    static void onWindowShown(TKD::UiContext& ctx);
    static void onWindowHiden(TKD::UiContext& ctx);
    // A shown window whose updates were switched off gets them back (logged at warning level).
    static void tryFixLifecycle(TKD::UiContext& ctx);
    static bool isShown(TKD::UiContext& ctx);
    // Request code 0 from the native window: "show" or "hide"; anything else is ignored.
    static void onZeroIPCCall(TKD::UiContext& ctx, const QString& text);

protected:
    bool event(QEvent* e) override;

private:
    void onWindowBuild();
    static void tryFixDefaultFocusNode(TKD::UiContext& ctx);

    TKD::UiContext& m_ctx;
    QWidget* m_content;
};

} // namespace Tallik::App
