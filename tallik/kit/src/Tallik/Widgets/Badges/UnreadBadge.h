#pragma once
// Tallik::Widgets::UnreadBadge: the red pill with a count of unread items: 16 px high, at least
// 16 px wide, 2 px padding each side, the count in white regular 12 px on a line 0.9425 of the
// size high, centred; empty for 0, "100+" above 100.
#include <QSize>
#include <QString>
#include <QWidget>

namespace Tallik::Widgets {

class UnreadBadge : public QWidget {
public:
    static constexpr int kHeight = 16;
    static constexpr int kPadding = 2;
    static constexpr double kRadius = 8;
    static constexpr int kFontSize = 12;
    // The text's line, in font sizes: lower than the face's own 1.2567, the glyphs keep their
    // size and the line's ascent and descent shrink in proportion.
    static constexpr double kLineHeight = 0.9425;

    explicit UnreadBadge(int alerts, QWidget* parent = nullptr);

    static QString text(int alerts);
    static QFont font();
    static QSize sizeOf(int alerts);
    // The painter form at topLeft, of sizeOf(alerts).
    static void paint(QPainter& p, QPointF topLeft, int alerts);
    // Where the text's baseline lies below the pill's top.
    static double baseline();

    int alerts() const { return m_alerts; }
    // Shows another count in place (its size follows).
    void setAlerts(int alerts);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_alerts;
};

} // namespace Tallik::Widgets
