#pragma once
// Tallik::Widgets::ScrollButton: the round arrow button of a horizontal scroll box: a white
// circle, a light accent circle inside it and the left or right arrow in dark.
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QRectF>
#include <QString>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class ScrollButton : public TappableWidget {
public:
    ScrollButton(TKD::UiContext& ctx, double size, bool back, std::function<void()> onTap, QWidget* parent = nullptr);

    // Inside a button of size: the light circle and the arrow's box.
    static QRectF innerCircle(double size);
    static QRectF arrowBox(double size);
    QString arrowAsset() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TKD::UiContext& m_ctx;
    double m_size;
    bool m_back;
};

} // namespace Tallik::Widgets
