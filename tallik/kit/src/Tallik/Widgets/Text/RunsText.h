#pragma once
// Tallik::Widgets::RunsText: a centred plain text made of styled runs ("\n" breaks a line), each in
// its own font and colour, optionally underlined, any of them clickable (click cursor over it, a
// press and release on it runs onTap). With fitWidth the whole text is scaled down, never wrapped,
// when the width is too small.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace Tallik::Widgets {

class RunsText : public QWidget {
public:
    struct Run {
        QString text;
        QFont font;
        QColor color;
        bool underline = false;
        bool clickable = false;
    };

    RunsText(std::vector<Run> runs, std::function<void()> onTap, bool fitWidth, QWidget* parent = nullptr);

    // The text as shown, runs joined.
    QString text() const;
    // The scale the text is drawn at (1 unless it had to shrink).
    double scale() const;
    // Where the clickable runs are drawn, in widget coordinates.
    std::vector<QRectF> clickableRects() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    struct Piece {
        size_t run;
        QString text;
        QRectF rect; // unscaled, line-local x from 0
        double ascent;
    };
    struct Line {
        std::vector<Piece> pieces;
        double width = 0;
        double height = 0;
    };
    void layoutLines();
    QSizeF natural() const;
    // Pieces' rectangles in widget coordinates at the current scale.
    template <class Fn>
    void forEachPlaced(Fn fn) const;
    bool overClickable(QPointF pos) const;

    std::vector<Run> m_runs;
    std::function<void()> m_onTap;
    bool m_fitWidth;
    std::vector<Line> m_lines;
    bool m_pressed = false;
};

} // namespace Tallik::Widgets
