#pragma once
// Tallik::Widgets::PanelCard: the white card of a panel (corner radius 8, a hairline shadow and a
// soft shadow 2 below), holding one child with or without 16 of padding; tappable as a whole when
// given onClick. The soft shadow is a QGraphicsDropShadowEffect of blur 26, offset (0, 2); the
// hairline a 1 px outline in the shadow colour.
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"


#include <functional>

namespace Tallik::Widgets {

class PanelCard : public TappableWidget {
public:
    static constexpr int kRadius = 8;
    static constexpr int kPadding = 16;
    static constexpr QRgb kShadow = KitColors::cardShadow;

    PanelCard(QWidget* child, bool padded, std::function<void()> onClick = {}, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* m_child;
};

} // namespace Tallik::Widgets
