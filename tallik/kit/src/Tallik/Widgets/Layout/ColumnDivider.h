#pragma once
// Tallik::Widgets::ColumnDivider: a row separator 12 high: one hairline 8 below its top, from the
// indent to its parent's right edge (both from its own left edge), so it spans a list's width.
#include <QColor>
#include <QWidget>

namespace Tallik::Widgets {

class ColumnDivider : public QWidget {
public:
    static constexpr int kHeight = 12;
    static constexpr int kLineY = 8;

    ColumnDivider(double indent, QColor color, QWidget* parent = nullptr);

    void set(double indent, QColor color);
    double indent() const { return m_indent; }
    // The line's ends in own coordinates.
    QLineF line() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_indent;
    QColor m_color;
};

} // namespace Tallik::Widgets
