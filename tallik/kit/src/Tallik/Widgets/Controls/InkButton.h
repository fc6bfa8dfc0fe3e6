#pragma once
// Tallik::Widgets::InkButton: the outlined "Assign number" button: a rounded outline in light
// accent around a light-blue icon and text; while held it shows the press highlight and a ripple
// that spreads from the pressed point over the whole button, and fades when let go.
#include "Tallik/Widgets/Controls/TappableWidget.h"
#include "Tallik/Widgets/Theme/KitAnimation.h"

#include <QPointF>
#include <QString>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class InkButton : public TappableWidget {
public:
    static constexpr int kRadius = 8;
    static constexpr int kPadding = 16;
    static constexpr int kSpreadMs = 300;
    static constexpr int kFadeMs = 200;

    InkButton(TKD::UiContext& ctx, const QString& text, const QString& icon, std::function<void()> onTap,
              QWidget* parent = nullptr);

    bool isPressed() const { return m_pressed; }
    // The ripple: its radius now and how strongly it shows (0 when gone).
    double rippleRadius() const;
    double rippleOpacity() const { return m_fade.value(); }
    QPointF rippleCentre() const { return m_centre; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The distance from the pressed point to the farthest corner.
    double fullRadius() const;

    bool m_pressed = false;
    QPointF m_centre;
    KitAnimation m_spread;
    KitAnimation m_fade;
};

} // namespace Tallik::Widgets
