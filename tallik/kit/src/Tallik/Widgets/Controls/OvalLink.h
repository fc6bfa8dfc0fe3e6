#pragma once
// Tallik::Widgets::OvalLink: a clickable pill (corner radius up to half its height) filled with a
// colour, optionally outlined, with one child centred.
#include "Tallik/Widgets/Controls/Link.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace Tallik::Widgets {

class OvalLink : public QWidget {
public:
    // width none: as wide as its place allows.
    OvalLink(std::optional<int> width, int height, QColor color, QWidget* child, std::function<void()> onTap,
             bool disabled = false, QWidget* parent = nullptr);

    void setBorder(QColor color, qreal width);
    void setRadius(qreal r) { m_radius = r; }
    QColor color() const { return m_color; }
    void setColor(QColor color);
    bool disabled() const { return m_link->disabled(); }
    // Takes taps again, or none, in place.
    void setDisabled(bool disabled) { m_link->setDisabled(disabled); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
    QColor m_border;
    qreal m_borderWidth = 0;
    std::optional<qreal> m_radius;
    Link* m_link;
};

} // namespace Tallik::Widgets
