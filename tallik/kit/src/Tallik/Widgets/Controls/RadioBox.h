#pragma once
// Tallik::Widgets::RadioBox: the kit's round selection mark, 20 x 20: a 7-pixel accent ring when
// checked, a 3-pixel light grey ring when not. With a change callback a click calls it with the
// opposite of the checked state; without one it is only drawn.
#include <QWidget>

#include <functional>

namespace Tallik::Widgets {

class RadioBox : public QWidget {
public:
    static constexpr int kSize = 20;
    static constexpr int kCheckedRing = 7;
    static constexpr int kUncheckedRing = 3;

    static RadioBox* build(bool checked, std::function<void(bool)> onChanged = nullptr, QWidget* parent = nullptr);

    bool checked() const { return m_checked; }
    // Draws the new value (no callback).
    void setChecked(bool checked);
    bool clickable() const { return static_cast<bool>(m_onChanged); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    RadioBox(bool checked, std::function<void(bool)> onChanged, QWidget* parent);

    bool m_checked;
    std::function<void(bool)> m_onChanged;
};

} // namespace Tallik::Widgets
