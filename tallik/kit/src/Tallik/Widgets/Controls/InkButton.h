#pragma once
// Tallik::Widgets::InkButton: the outlined "Assign number" button: a rounded outline in light
// accent around a light-blue icon and text; shows press feedback while held.
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QString>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class InkButton : public TappableWidget {
public:
    static constexpr int kRadius = 8;
    static constexpr int kPadding = 16;

    InkButton(TKD::UiContext& ctx, const QString& text, const QString& icon, std::function<void()> onTap,
              QWidget* parent = nullptr);

    bool isPressed() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace Tallik::Widgets
