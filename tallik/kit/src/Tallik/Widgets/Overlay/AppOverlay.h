#pragma once
// Tallik::Widgets::AppOverlay: the transparent child over a window's content that shows the
// overlay layer: items in list order, the dimming barrier under the topmost dialog, the catcher
// under the topmost item that closes on an outside tap, then the tooltip. Changes within one turn
// give one redraw. Escape reaches it through the window's event filter and closes the topmost
// escapable item on release. Made by OverlayRoot; GUI thread only.
#include <QPointer>
#include <QWidget>

#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class AppOverlay : public QWidget {
public:
    // A widget with this property set keeps the Escape key while it has the focus: the popups'
    // Escape does not close anything then.
    static constexpr const char* kTakesEscape = "takesEscape";

    AppOverlay(TKD::UiContext& ctx, QWidget* root);
    ~AppOverlay() override;

    // Lays the layer out now (normally on the turn after a change).
    void rebuild();
    bool rebuildScheduled() const { return m_scheduled.has_value(); }
    // The barrier and the catcher, for tests: null while not shown.
    QWidget* barrier() const;
    QWidget* catcher() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update_();
    void focusTop(QWidget* top);
    bool onEscape(QEvent* event);

    TKD::UiContext& m_ctx;
    QPointer<QWidget> m_root;
    QWidget* m_barrier;
    class Catcher* m_catcher;
    std::optional<uint64_t> m_scheduled;
};

} // namespace Tallik::Widgets
