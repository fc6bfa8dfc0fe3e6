#pragma once
// Tallik::Widgets::ArrowBox: one content widget in a box drawn by an ArrowBoxDecoration, with the
// decoration's padding plus an inner padding, and a margin for the shadow on every side but the
// arrow's (there the tip ends the widget, so it covers nothing of what it points at). Reports the
// pointer entering and leaving it.
#include "Tallik/Widgets/Overlay/ArrowBoxDecoration.h"

#include <QWidget>

#include <functional>

namespace Tallik::Widgets {

class ArrowBox : public QWidget {
public:
    static constexpr int kShadowMargin = 8;

    ArrowBox(QWidget* content, ArrowBoxDecoration decoration, int innerPadding, QWidget* parent = nullptr);

    void setDecoration(ArrowBoxDecoration decoration);
    const ArrowBoxDecoration& decoration() const { return m_decoration; }
    // The shadow margins: kShadowMargin, 0 on the arrow's side.
    QMargins shadowMargins() const;
    static QMargins shadowMargins(const ArrowBoxDecoration& decoration);
    // The decorated box, inside the shadow margins.
    QRectF boxRect() const;

    std::function<void()> onEnter;
    std::function<void()> onLeave;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void applyMargins();

    ArrowBoxDecoration m_decoration;
    int m_inner;
};

} // namespace Tallik::Widgets
