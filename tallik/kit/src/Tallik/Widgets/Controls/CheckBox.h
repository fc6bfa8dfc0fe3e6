#pragma once
// Tallik::Widgets::CheckBox: the kit's check box, round or square. It keeps no state: it draws the
// value it is built with (or the owner's new one, setValue) and a click calls the change callback
// with the opposite value. Built by build() it always shows the click pointer; the bare drawings
// only paint.
#include "Tallik/Widgets/Controls/CheckBoxShape.h"
#include "Tallik/Widgets/Controls/TapState.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QPainter;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class CheckBox : public QWidget {
public:
    static inline const QString kCheckIcon = QStringLiteral("assets/img/check.svg");
    static constexpr int kIconSize = 12;
    static constexpr int kFrameMs = 16;

    static CheckBox* build(TKD::UiContext& ctx, bool value, std::function<void(bool)> onChange,
                           CheckBoxShape shape = CheckBoxShape::round, QWidget* parent = nullptr);
    static CheckBox* buildRoundWidget(TKD::UiContext& ctx, bool value, QWidget* parent = nullptr);
    static CheckBox* buildSquireWidget(TKD::UiContext& ctx, bool value, QWidget* parent = nullptr);
    // The square box, 8 px, then the label (16 px regular dark) in a row with the given alignment;
    // a click on the box or on the label reports the opposite value.
    static QWidget* withRightLabel(TKD::UiContext& ctx, Qt::Alignment alignment, bool value,
                                   std::function<void(bool)> onChange, const QString& label, QWidget* parent = nullptr);

    // The mark grows in (or shrinks out) from the previous value over ms milliseconds.
    void animateFrom(bool previous, int ms);
    // The owner's new value, drawn in place (the mark growing or shrinking over ms).
    void setValue(bool value, int ms = 0);
    // How far the mark has grown: 1 checked, 0 unchecked, between them while it animates.
    double markScale() const;

    bool value() const { return m_value; }
    // Drawn at this opacity (1 by default) by the box itself, not by a graphics effect.
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }
    CheckBoxShape shape() const { return m_shape; }
    // The icon drawn on a checked box, empty when unchecked.
    QString iconName() const { return m_value ? kCheckIcon : QString(); }

    ~CheckBox() override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CheckBox(TKD::UiContext& ctx, bool value, std::function<void(bool)> onChange, CheckBoxShape shape, bool clickable,
             QWidget* parent);
    // Reports the opposite value; true when there was a callback to call.
    bool report();
    void paintBox(QPainter& p);

    TKD::UiContext& m_ctx;
    bool m_value;
    CheckBoxShape m_shape;
    std::function<void(bool)> m_onChange;
    bool m_clickable;
    TapState m_tap;
    TapState m_labelTap;
    uint64_t m_timer = 0;
    int m_animationMs = 0, m_elapsedMs = 0;
    bool m_from = false;
    qreal m_opacity = 1;
};

} // namespace Tallik::Widgets
