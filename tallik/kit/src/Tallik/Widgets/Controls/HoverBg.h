#pragma once
// Tallik::Widgets::HoverBg: a background behind its child while the pointer is over it (a normal
// background otherwise, when given), with optional rounded corners and padding, the click cursor,
// and optional press and release callbacks.
#include <QColor>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

namespace Tallik::Widgets {

struct HoverBgOptions {
    QColor hover;
    std::optional<QColor> normal;
    std::optional<qreal> radius;
    QMargins padding;
    std::function<void()> onTapDown;
    std::function<void()> onTapUp;
};

class HoverBg : public QWidget {
public:
    using Options = HoverBgOptions;

    HoverBg(QWidget* child, Options options, QWidget* parent = nullptr);

    bool hovered() const { return m_hovered; }
    // The fill drawn now, none when nothing is drawn.
    std::optional<QColor> fill() const;
    // Other fills, under the pointer and away from it; the hover state stays.
    void setFills(QColor hover, std::optional<QColor> normal);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Options m_options;
    bool m_hovered = false;
};

} // namespace Tallik::Widgets
