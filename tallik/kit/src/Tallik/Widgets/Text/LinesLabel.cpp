/*
 * Breaks plain text into lines and paints them either elided or faded out at the right. The stored
 * lines pass through laidOut, which wraps them when a wrap width is set, then through shownLines,
 * which elides them to the current width; painting uses that result, while the size hint measures
 * the lines before eliding. Changes to the text or the wrap width ask for a new layout and a
 * repaint. elidedLines serves callers without a label and shares the same line breaking.
 */
#include "Tallik/Widgets/Text/LinesLabel.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <utility>
#include <vector>

namespace Tallik::Widgets {

namespace {

QString withoutTrailingSpace(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    s.truncate(n);
    return s;
}

// One line broken from a paragraph: the paragraph's index and the line's place in it.
struct Span {
    qsizetype paragraph;
    qsizetype start;
    qsizetype length;
};

// The paragraphs broken into lines of at most width pixels, at word boundaries (inside a word only
// when the word alone is wider); an empty paragraph is one empty line. Stops after limit lines.
std::vector<Span> breakLines(const QStringList& paragraphs, const QFont& font, int width, qsizetype limit)
{
    std::vector<Span> spans;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (qsizetype p = 0; p < paragraphs.size() && qsizetype(spans.size()) < limit; ++p) {
        const QString& text = paragraphs[p];
        if (text.isEmpty()) {
            spans.push_back({p, 0, 0});
            continue;
        }
        QTextLayout layout(text, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid() && qsizetype(spans.size()) < limit;
             line = layout.createLine()) {
            // The width decides how much text the line takes, so it must be set before the start
            // and length are read.
            line.setLineWidth(width);
            spans.push_back({p, line.textStart(), line.textLength()});
        }
        layout.endLayout();
    }
    return spans;
}

QString lineOf(const QStringList& paragraphs, const Span& s)
{
    return withoutTrailingSpace(paragraphs[s.paragraph].mid(s.start, s.length));
}

// Each line broken to fit width, at most maxLines in all; with carryRest the last line kept holds
// the rest of its paragraph.
QStringList wrapped(const QStringList& paragraphs, const QFont& font, int width, int maxLines, bool carryRest)
{
    QStringList out;
    const std::vector<Span> spans = breakLines(paragraphs, font, width, maxLines);
    for (const Span& s : spans) {
        // Only the line that reaches maxLines carries the rest: with maxLines 2 and a paragraph
        // broken as "one", "two", "three", the result is "one" and "two three", which shownLines
        // then elides. Later paragraphs aren't added.
        const bool last = qsizetype(out.size()) + 1 == maxLines;
        out << (carryRest && last ? paragraphs[s.paragraph].mid(s.start) : lineOf(paragraphs, s));
    }
    return out;
}

} // namespace

// A maxLines below 1 counts as 1, and text lines past the limit are dropped at once. The Ignored
// width policy lets a layout make the label narrower than its text.
LinesLabel::LinesLabel(const QString& text, const QFont& font, QColor color, int maxLines, Qt::Alignment align,
                       QWidget* parent)
    : QWidget(parent),
      m_lines(text.split('\n').mid(0, std::max(1, maxLines))),
      m_maxLines(std::max(1, maxLines)),
      m_color(color),
      m_align(align)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void LinesLabel::setFade(bool fade)
{
    m_fade = fade;
    update();
}

void LinesLabel::setText(const QString& text)
{
    QStringList lines = text.split('\n').mid(0, m_maxLines);
    // Compared after the cut, so a change past the last kept line causes no new layout.
    if (lines == m_lines) return;
    m_lines = std::move(lines);
    updateGeometry();
    update();
}

void LinesLabel::setWrapWidth(int width)
{
    m_wrapWidth = std::max(0, width);
    updateGeometry();
    update();
}

// Turning this off leaves the last width in force; setWrapWidth(0) then ends wrapping.
void LinesLabel::setWrapToWidth(bool on)
{
    m_wrapToWidth = on;
    if (on) setWrapWidth(width());
}

void LinesLabel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A new wrap width can change the height and so bring another resize; the comparison stops
    // that round once the width is settled.
    if (m_wrapToWidth && width() != m_wrapWidth) setWrapWidth(width());
}

QStringList LinesLabel::laidOut() const
{
    return m_wrapWidth > 0 ? wrapped(m_lines, font(), m_wrapWidth, m_maxLines, m_wrapToWidth) : m_lines;
}

QStringList LinesLabel::shownLines() const
{
    if (m_fade) return m_lines;
    QStringList out;
    const QFontMetrics fm(font());
    for (const QString& line : laidOut()) out << fm.elidedText(line, Qt::ElideRight, width());
    return out;
}

QSize LinesLabel::sizeHint() const
{
    const QFontMetrics fm(font());
    const QStringList lines = laidOut();
    int w = 0;
    for (const QString& line : lines) w = std::max(w, fm.horizontalAdvance(line));
    return {w, int(lines.size()) * fm.height()};
}

void LinesLabel::paintEvent(QPaintEvent*)
{
    const QFontMetrics fm(font());
    const qreal dpr = devicePixelRatioF();
    // The text goes into a transparent image first, because the fade scales the alpha of
    // everything already there and would otherwise take the widget's background with it.
    QImage img((size() * dpr), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter ip(&img);
    ip.setFont(font());
    ip.setPen(m_color);
    int y = 0;
    bool tooWide = false;
    for (const QString& line : shownLines()) {
        const bool wide = fm.horizontalAdvance(line) > width();
        tooWide = tooWide || wide;
        // A line that fades starts at the left edge, whatever the alignment.
        const Qt::Alignment a = wide ? Qt::AlignLeft : m_align;
        ip.drawText(QRect(0, y, width(), fm.height()), int(a | Qt::AlignVCenter), line);
        y += fm.height();
    }
    if (m_fade && tooWide) {
        const qreal fadeWidth = std::min(40, width());
        QLinearGradient g(width() - fadeWidth, 0, width(), 0);
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, Qt::transparent);
        // DestinationIn keeps pixels in proportion to the gradient's alpha. The strip spans the
        // full height, so one too-wide line fades them all: a label 100 wide fades from 60 to 100.
        ip.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        ip.fillRect(QRectF(width() - fadeWidth, 0, fadeWidth, height()), g);
    }
    ip.end();
    QPainter(this).drawImage(QPoint(0, 0), img);
}

QStringList LinesLabel::elidedLines(const QString& source, const QFont& font, int width, int maxLines, bool* cut)
{
    if (cut) *cut = false;
    const QStringList paragraphs = source.split('\n');
    const qsizetype most = std::max(1, maxLines);
    // One line more than shown tells whether the text goes on.
    const std::vector<Span> spans = breakLines(paragraphs, font, width, most + 1);
    const qsizetype shown = std::min(qsizetype(spans.size()), most);
    QStringList lines;
    for (qsizetype i = 0; i < shown; ++i) lines << lineOf(paragraphs, spans[size_t(i)]);
    if (qsizetype(spans.size()) > shown) {
        if (cut) *cut = true;
        // The rest of the text from the last shown line, elided to one line.
        const Span& from = spans[size_t(shown - 1)];
        // Joining the following paragraphs with spaces lets the last line fill up with text from
        // past a line break.
        QStringList rest{paragraphs[from.paragraph].mid(from.start)};
        rest += paragraphs.mid(from.paragraph + 1);
        const QFontMetrics fm(font);
        QString last = fm.elidedText(rest.join(' '), Qt::ElideRight, width);
        // When the joined rest fits, nothing was elided: "a\nb" with maxLines 1 gives "a b", so
        // the line shown becomes "a…" to mark the cut.
        if (!last.endsWith(QChar(0x2026)))
            last = fm.elidedText(lines.back() + QChar(0x2026), Qt::ElideRight, width);
        lines.back() = last;
    }
    return lines;
}

} // namespace Tallik::Widgets
