#pragma once
// Tallik::Widgets::RoundBox: a filled box with rounded corners and an optional drop shadow around
// one content widget with padding: the popup box (from a BoxDecoration), the dialog frame and the
// warning card.
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QColor>
#include <QMargins>
#include <QWidget>

namespace Tallik::Widgets {

struct BoxDecoration;

class RoundBox : public QWidget {
public:
    struct Shadow {
        QRgb color = 0;
        qreal blur = 0;
        QPointF offset;
    };
    // The wide shadow of the popup look (Style::popupBoxDecoration1): 0x18172B4D, blur 26 at (0, 2).
    static Shadow popupShadow();
    // The dialog look: 0x2E000000, blur 6, spread 2.
    static Shadow dialogShadow() { return {KitColors::shadow, 8, QPointF(0, 0)}; }

    RoundBox(QWidget* content, QMargins padding, qreal radius, QColor fill, std::optional<Shadow> shadow,
             QWidget* parent = nullptr);
    // The widest shadow falls around the box; one of blur 1 or less is its 1-px ring.
    RoundBox(QWidget* content, QMargins padding, const BoxDecoration& decoration, QWidget* parent = nullptr);

    QColor fill() const { return m_fill; }
    void setFill(QColor fill)
    {
        m_fill = fill;
        update();
    }
    qreal radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal m_radius;
    QColor m_fill;
    QColor m_outline;
};

} // namespace Tallik::Widgets
