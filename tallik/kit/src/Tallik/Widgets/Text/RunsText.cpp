/*
 * Lays styled runs out into centred lines, paints them, and calls back on a tap on a clickable
 * run. The constructor breaks the runs into lines of pieces at natural size. forEachPlaced turns
 * those into scaled widget rectangles for painting, hit tests and clickableRects alike, so what is
 * drawn and what reacts to the mouse stay together. The scale is worked out on each call, so a
 * resize needs no new line layout.
 */
#include "Tallik/Widgets/Text/RunsText.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

RunsText::RunsText(std::vector<Run> runs, std::function<void()> onTap, bool fitWidth, QWidget* parent)
    : QWidget(parent), m_runs(std::move(runs)), m_onTap(std::move(onTap)), m_fitWidth(fitWidth)
{
    // Without tracking, moves arrive only while a button is held and the cursor shape wouldn't
    // follow the pointer.
    setMouseTracking(true);
    layoutLines();
    setSizePolicy(fitWidth ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString RunsText::text() const
{
    QString all;
    for (const Run& r : m_runs) all += r.text;
    return all;
}

void RunsText::layoutLines()
{
    m_lines.assign(1, Line{});
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const QStringList parts = m_runs[i].text.split('\n');
        const QFontMetricsF fm(m_runs[i].font);
        for (qsizetype k = 0; k < parts.size(); ++k) {
            // The first part continues the line the previous run left open; only a line break
            // starts another. Runs "a\nb" and "c" give the lines "a" and "bc".
            if (k > 0) m_lines.push_back(Line{});
            Line& line = m_lines.back();
            // Done before empty parts are skipped, so a blank line keeps its run's height.
            line.height = std::max(line.height, fm.height());
            if (parts[k].isEmpty()) continue;
            const double w = fm.horizontalAdvance(parts[k]);
            line.pieces.push_back({i, parts[k], QRectF(line.width, 0, w, fm.height()), fm.ascent()});
            line.width += w;
        }
    }
}

QSizeF RunsText::natural() const
{
    double w = 0, h = 0;
    for (const Line& l : m_lines) {
        w = std::max(w, l.width);
        h += l.height;
    }
    return {w, h};
}

double RunsText::scale() const
{
    const double w = natural().width();
    // Only shrinks: a natural width of 200 in a widget 100 wide gives 0.5. The lower bound keeps
    // the factor above zero, as painting divides by it.
    if (!m_fitWidth || w <= 0 || w <= width()) return 1.0;
    return std::max(0.01, width() / w);
}

QSize RunsText::sizeHint() const
{
    const QSizeF n = natural();
    return {int(std::ceil(n.width())), int(std::ceil(n.height()))};
}

QSize RunsText::minimumSizeHint() const
{
    return m_fitWidth ? QSize(0, sizeHint().height()) : sizeHint();
}

template <class Fn>
void RunsText::forEachPlaced(Fn fn) const
{
    const double s = scale();
    const QSizeF n = natural();
    double y = (height() - n.height() * s) / 2;
    for (const Line& l : m_lines) {
        const double x0 = (width() - l.width * s) / 2;
        for (const Piece& p : l.pieces) {
            // Runs of one line share a baseline at the line's largest ascent.
            const QRectF r(x0 + p.rect.x() * s, y, p.rect.width() * s, l.height * s);
            fn(p, r, s);
        }
        y += l.height * s;
    }
}

std::vector<QRectF> RunsText::clickableRects() const
{
    std::vector<QRectF> out;
    forEachPlaced([&](const Piece& p, const QRectF& r, double) {
        if (m_runs[p.run].clickable) out.push_back(r);
    });
    return out;
}

void RunsText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    forEachPlaced([&](const Piece& p, const QRectF& r, double s) {
        const Run& run = m_runs[p.run];
        QFont f = run.font;
        f.setUnderline(run.underline);
        painter.save();
        painter.translate(r.topLeft());
        painter.scale(s, s);
        painter.setFont(f);
        painter.setPen(run.color);
        // r is already scaled, so its height is divided by s to get back to the units of the
        // scaled painter.
        painter.drawText(QPointF(0, (r.height() / s - p.rect.height()) / 2 + p.ascent), p.text);
        painter.restore();
    });
}

bool RunsText::overClickable(QPointF pos) const
{
    bool hit = false;
    forEachPlaced([&](const Piece& p, const QRectF& r, double) {
        if (m_runs[p.run].clickable && r.contains(pos)) hit = true;
    });
    return hit;
}

void RunsText::mousePressEvent(QMouseEvent* e)
{
    m_pressed = e->button() == Qt::LeftButton && overClickable(e->position());
    // An ignored press goes on to the parent widget, so text that isn't clickable doesn't swallow
    // clicks.
    e->setAccepted(m_pressed);
}

void RunsText::mouseReleaseEvent(QMouseEvent* e)
{
    // Press and release must both land on clickable text, though not necessarily on the same run.
    const bool tap = m_pressed && e->button() == Qt::LeftButton && overClickable(e->position());
    m_pressed = false;
    if (tap && m_onTap) m_onTap();
    e->setAccepted(tap);
}

void RunsText::mouseMoveEvent(QMouseEvent* e)
{
    setCursor(overClickable(e->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(e);
}

} // namespace Tallik::Widgets
