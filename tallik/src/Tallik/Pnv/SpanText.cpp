/*
 * Draws styled runs as one wrapped paragraph and turns clicks on some of them into calls. The runs
 * are joined into a single string, and a run is found again by adding up text lengths, so
 * positions in the layout must match positions in the runs. One layout is kept for the current
 * width and serves painting, hit testing and run centres; size queries build their own and leave
 * it untouched. A resize rebuilds the kept one.
 */
#include "Tallik/Pnv/SpanText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLine>

#include <cmath>

namespace Tallik::Pnv {

namespace {
constexpr int kUnbounded = 100000;
}

SpanText::SpanText(std::vector<Run> runs, Qt::Alignment align, QWidget* parent)
    : QWidget(parent), m_runs(std::move(runs)), m_align(align)
{
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // on hover.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    relayout();
}

QString SpanText::text() const
{
    QString all;
    for (const Run& r : m_runs) all += r.text;
    return all;
}

qreal SpanText::layout(QTextLayout& l, qreal width) const
{
    // Line breaks become separators so that QTextLayout breaks there.
    QString all = text();
    // One character for one, so the format ranges and runAt() can go on counting with the runs'
    // own lengths.
    all.replace('\n', QChar::LineSeparator);
    l.setText(all);
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    for (const Run& r : m_runs) {
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = int(r.text.size());
        range.format.setFont(r.look.font());
        range.format.setForeground(QColor::fromRgba(r.look.color));
        formats.append(range);
        start += range.length;
    }
    l.setFormats(formats);
    if (!m_runs.empty()) l.setFont(m_runs.front().look.font());
    QTextOption option(m_align);
    option.setWrapMode(QTextOption::WordWrap);
    l.setTextOption(option);
    l.beginLayout();
    qreal y = 0;
    for (QTextLine line = l.createLine(); line.isValid(); line = l.createLine()) {
        // The width decides how much text the line takes, so it must be set before the height is
        // read or the next line created.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    l.endLayout();
    return std::ceil(y);
}

void SpanText::relayout()
{
    layout(m_layout, width() > 0 ? width() : kUnbounded);
    // The minimum height depends on the current width, so the parent layout has to ask again.
    updateGeometry();
    update();
}

int SpanText::heightForWidth(int w) const
{
    QTextLayout l;
    return int(layout(l, w));
}

QSize SpanText::sizeHint() const
{
    QTextLayout l;
    const qreal h = layout(l, kUnbounded);
    qreal w = 0;
    for (int i = 0; i < l.lineCount(); ++i) w = std::max(w, l.lineAt(i).naturalTextWidth());
    return QSize(int(std::ceil(w)), int(h));
}

QSize SpanText::minimumSizeHint() const
{
    return QSize(0, heightForWidth(std::max(1, width())));
}

void SpanText::resizeEvent(QResizeEvent*)
{
    relayout();
}

void SpanText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_layout.draw(&p, QPointF(0, 0));
}

int SpanText::runAt(QPointF pos) const
{
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        // The natural rectangle covers just the text, so the blank beside an aligned line hits no
        // run.
        if (!line.naturalTextRect().contains(pos)) continue;
        const int at = line.xToCursor(pos.x(), QTextLine::CursorOnCharacter);
        int start = 0;
        for (size_t r = 0; r < m_runs.size(); ++r) {
            const int end = start + int(m_runs[r].text.size());
            // Half-open ranges: with runs of 5 and 3 characters, position 5 belongs to the second.
            // An empty run never matches.
            if (at >= start && at < end) return int(r);
            start = end;
        }
    }
    return -1;
}

QPoint SpanText::runCenter(size_t i) const
{
    int start = 0;
    for (size_t r = 0; r < i && r < m_runs.size(); ++r) start += int(m_runs[r].text.size());
    if (i >= m_runs.size()) return {};
    // The middle character of the run, skipping a leading line break or blank.
    const QString& t = m_runs[i].text;
    int first = 0;
    while (first < t.size() && t[first].isSpace()) ++first;
    // For a run "\n link" starting at 10, first is 2 and the size 6, giving 10 + 4 = 14, the "n".
    const int mid = start + (first + int(t.size())) / 2;
    const QTextLine line = m_layout.lineForTextPosition(mid);
    if (!line.isValid()) return {};
    return QPointF(line.cursorToX(mid), line.y() + line.height() / 2).toPoint();
}

void SpanText::mouseMoveEvent(QMouseEvent* e)
{
    const int r = runAt(e->position());
    const bool link = r >= 0 && m_runs[size_t(r)].onTap;
    if (link)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(e);
}

void SpanText::leaveEvent(QEvent*)
{
    unsetCursor();
}

void SpanText::mousePressEvent(QMouseEvent* e)
{
    m_pressed = e->button() == Qt::LeftButton ? runAt(e->position()) : -1;
    // Accepting the press keeps the release coming here; other presses go to the base class, which
    // passes them on to the parent.
    if (m_pressed >= 0 && m_runs[size_t(m_pressed)].onTap)
        e->accept();
    else
        QWidget::mousePressEvent(e);
}

void SpanText::mouseReleaseEvent(QMouseEvent* e)
{
    // Cleared before anything else, so a press never outlasts its release. A tap needs press and
    // release on the same run.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed >= 0 && e->button() == Qt::LeftButton && runAt(e->position()) == pressed) {
        // A copy again: the tap may destroy this widget, so nothing of it is touched afterwards.
        if (const auto tap = m_runs[size_t(pressed)].onTap) {
            tap();
            return;
        }
    }
    QWidget::mouseReleaseEvent(e);
}

} // namespace Tallik::Pnv
