/*
 * Measures and paints wrapped plain text through one shared line breaker, so a size asked for at
 * some width matches the lines painted at that width.
 */
#include "Tallik/Widgets/Text/PlainTextPainter.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace Tallik::Widgets {

namespace {

struct Line {
    QString text;
    double width;
};

// The lines of text within width, the last one elided when lines are cut off and ellipsis is set.
QList<Line> layoutLines(const PlainTextPainter& t, double width)
{
    const QFont font = t.look.font();
    const QFontMetricsF fm(font);
    // The huge width stands for no limit, so the text isn't wrapped for lack of room.
    const double w = width < 0 ? std::numeric_limits<double>::max() / 4 : width;
    QList<Line> lines;
    QTextLayout layout(t.text, font);
    layout.beginLayout();
    int lastStart = 0;
    bool cut = false;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(w);
        // The line past maxLines is created only to learn that text remains. A maxLines of 0 stops
        // at the first line and ends as one empty line below.
        if (t.maxLines && int(lines.size()) == *t.maxLines) {
            cut = true;
            break;
        }
        lastStart = line.textStart();
        lines.push_back({t.text.mid(line.textStart(), line.textLength()), line.naturalTextWidth()});
    }
    layout.endLayout();
    // The default wrap mode breaks only between words, so a single long word can leave a line
    // wider than w.
    const bool overflows = !lines.isEmpty() && lines.back().width > w;
    if (t.ellipsis && !lines.isEmpty() && (cut || overflows)) {
        const QString rest = t.text.mid(lastStart);
        // The added ellipsis keeps the cut visible even if the rest itself fits in w.
        const QString elided = fm.elidedText(cut ? rest + QChar(0x2026) : rest, Qt::ElideRight, w);
        lines.back() = {elided, fm.horizontalAdvance(elided)};
    }
    if (lines.isEmpty()) lines.push_back({QString(), 0});
    return lines;
}

} // namespace

QSizeF PlainTextPainter::size(double width) const
{
    const QFontMetricsF fm(look.font());
    double w = 0;
    const auto lines = layoutLines(*this, width);
    for (const auto& l : lines) w = std::max(w, l.width);
    return {std::ceil(w), std::ceil(fm.height() * double(lines.size()))};
}

void PlainTextPainter::paint(QPainter& p, const QRectF& rect) const
{
    p.save();
    p.setFont(look.font());
    p.setPen(QColor::fromRgba(look.color));
    p.setClipRect(rect, Qt::IntersectClip);
    const QFontMetricsF fm(look.font());
    // drawText with a point takes the baseline, hence the ascent below the top.
    double y = rect.top() + fm.ascent();
    for (const auto& l : layoutLines(*this, rect.width())) {
        p.drawText(QPointF(rect.left(), y), l.text);
        y += fm.height();
    }
    p.restore();
}

} // namespace Tallik::Widgets
