#pragma once
// Tallik::Widgets::TappableWidget: a widget that runs its tap callback on a left press and release
// inside it, with the click cursor; without a callback it takes no clicks. A tabbable one also
// takes the focus by Tab (an accent ring shows it then) and taps on Space, Enter or Return.
#include "Tallik/Widgets/Controls/TapState.h"

#include <QWidget>

#include <functional>

namespace Tallik::Widgets {

class TappableWidget : public QWidget {
public:
    bool isTappable() const { return bool(m_onTap); }
    // A new callback (none: no clicks) for a widget that stays on screen, with the cursor to match.
    void setOnTap(std::function<void()> onTap);
    void setTabbable(bool on);
    // Focused by Tab or Backtab and still holding the focus.
    bool keyFocused() const { return m_keyFocus && hasFocus(); }

protected:
    explicit TappableWidget(std::function<void()> onTap, QWidget* parent = nullptr);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_onTap;
    TapState m_tap;
    bool m_keyFocus = false;
};

} // namespace Tallik::Widgets
