#pragma once
// Tallik::Widgets::OverlayAnchor: what an anchored popup is placed against: a widget, or an element
// that a widget paints (its rectangle in that widget's coordinates, none when it is gone).
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

namespace Tallik::Widgets {

class OverlayAnchor {
public:
    OverlayAnchor() = default;
    OverlayAnchor(QWidget* w) : m_widget(w) {} // NOLINT: a widget is the common anchor
    OverlayAnchor(QWidget* painter, std::function<std::optional<QRect>()> element)
        : m_widget(painter), m_element(std::move(element))
    {}

    // The anchor's rectangle in root's coordinates; none when the widget is gone or the element
    // is not painted.
    std::optional<QRect> rectIn(const QWidget* root) const;
    QWidget* widget() const { return m_widget; }

private:
    QPointer<QWidget> m_widget;
    std::function<std::optional<QRect>()> m_element;
};

} // namespace Tallik::Widgets
