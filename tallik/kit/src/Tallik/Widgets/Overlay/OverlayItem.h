#pragma once
// Tallik::Widgets::OverlayItem: one entry of the overlay layer's item list or tooltip slot: its
// content, the flags that decide barrier, catcher and Escape, and where it goes in the window.
// The item owns its content widget from the push on. GUI thread only.
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class OverlayItem {
public:
    struct Flags {
        bool modal = false;
        bool outsideTap = true;
        bool escapable = true;
        bool needFixPos = true;
        bool takesFocus = true; // the keys go to the item while it is the top one
    };
    // Edges in window coordinates; an unset edge follows from the content's size.
    struct Place {
        std::optional<double> left, top, right, bottom, width;
    };

    OverlayItem(int64_t id, QWidget* widget, Flags flags, std::function<void()> onDispose);
    virtual ~OverlayItem();
    OverlayItem(const OverlayItem&) = delete;
    OverlayItem& operator=(const OverlayItem&) = delete;

    int64_t id() const { return m_id; }
    QWidget* widget() const { return m_widget; }
    // Takes w as the content; the old content is deleted.
    void setWidget(QWidget* w);
    // New content from the layer's updateTooltipWidget; the tooltip wraps it in its box.
    virtual void replaceContent(QWidget* w) { setWidget(w); }
    bool modal() const { return m_flags.modal; }
    bool outsideTap() const { return m_flags.outsideTap; }
    bool escapable() const { return m_flags.escapable; }
    bool needFixPos() const { return m_flags.needFixPos; }
    bool takesFocus() const { return m_flags.takesFocus; }
    std::function<void()> onDispose;

    QSize windowSize;
    QSize measured;
    Place place;

    // Reads the content's laid-out size when it still has to be measured.
    void measure();
    // Computes place from windowSize and measured; nothing in the base.
    virtual void align(TKD::UiContext& ctx);
    // The content's rectangle in window coordinates, from place, at the content's own size.
    virtual QRect geometry() const;
    // The content's rectangle for the edges p, an unset edge following from the content's size.
    QRect rectOf(const Place& p) const;
    // Runs on the turn after the removal.
    virtual void dispose() {}

    // What a widget asks for: its size hint, at least its minimum size.
    static QSize preferredSize(const QWidget* w);
    // Moves an item that would cross the right or bottom edge to end 10 inside it.
    static void fixupLeftTop(double& left, double& top, QSize window, QSize size);

protected:
    QSize contentSize() const;

private:
    int64_t m_id;
    QPointer<QWidget> m_widget;
    Flags m_flags;
};

} // namespace Tallik::Widgets
