#pragma once
// Tallik::Widgets::TappableWidget: a widget that runs its tap callback on a left press and release
// inside it, with the click cursor; without a callback it takes no clicks.
#include "Tallik/Widgets/TapState.h"

#include <QWidget>

#include <functional>

namespace Tallik::Widgets {

class TappableWidget : public QWidget {
public:
    bool isTappable() const { return bool(m_onTap); }

protected:
    explicit TappableWidget(std::function<void()> onTap, QWidget* parent = nullptr);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
    TapState m_tap;
};

} // namespace Tallik::Widgets
