#pragma once
// Tallik::Utils::OverlayAdapter: the overlay-layer steps the profile editor and its picker need
// beyond Widgets::OverlayLayer's: one dialog at a time over the window's host widget (a grey
// barrier; a tap on it or Escape closes an escapable dialog) and a view under an anchor that a tap
// elsewhere closes. Items are children of the host, never pop-up windows. Per window (a single of
// the context); the host is the window's root widget. Thread: its UI thread.
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class OverlayAdapter {
public:
    static constexpr int kShiftY = 10;

    explicit OverlayAdapter(TKD::UiContext&) {}
    ~OverlayAdapter();

    static void setHost(TKD::UiContext& ctx, QWidget* host);
    // Closes the dialog shown, if any, then shows view as the dialog; onDispose runs when it goes.
    static int64_t showDialog(TKD::UiContext& ctx, QWidget* view, bool escapable = true,
                              std::function<void()> onDispose = nullptr);
    // Removes the first dialog (the one showing view, when given) and disposes it.
    static void closeDialog(TKD::UiContext& ctx, QWidget* view = nullptr);
    // Shows view under anchor, left edges aligned, shiftY below it.
    static int64_t showUnder(TKD::UiContext& ctx, QWidget* anchor, QWidget* view, int shiftY = kShiftY);
    // Removes the item showing view.
    static void remove(TKD::UiContext& ctx, QWidget* view);
    // As the Escape key: closes the top item when it is escapable.
    static void escape(TKD::UiContext& ctx);

    // The view of the first dialog, or null.
    static QWidget* dialog(TKD::UiContext& ctx);
    static size_t items(TKD::UiContext& ctx);

private:
    struct Item {
        int64_t id = 0;
        bool modal = false;
        bool escapable = true;
        QPointer<QWidget> barrier;
        QPointer<QWidget> view;
        std::function<void()> onDispose;
    };
    class Barrier;

    static int64_t push(TKD::UiContext& ctx, Item item, QWidget* host, QWidget* anchor);
    void dispose(size_t index);

    QPointer<QWidget> m_host;
    std::vector<Item> m_items;
    int64_t m_lastId = 0;
};

} // namespace Tallik::Utils
