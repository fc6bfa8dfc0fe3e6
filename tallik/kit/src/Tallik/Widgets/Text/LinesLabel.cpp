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

// Each line broken to fit width, at most maxLines in all; with carryRest the last line kept holds
// the rest of its text.
QStringList wrapped(const QStringList& lines, const QFont& font, int width, int maxLines, bool carryRest = false)
{
    QStringList out;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& text : lines) {
        if (out.size() >= maxLines) break;
        if (text.isEmpty()) {
            out << text;
            continue;
        }
        QTextLayout layout(text, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (carryRest && out.size() + 1 == maxLines) {
                out << text.mid(line.textStart());
                break;
            }
            out << withoutTrailingSpace(text.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return out.mid(0, maxLines);
}

} // namespace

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

void LinesLabel::setWrapWidth(int width)
{
    m_wrapWidth = std::max(0, width);
    updateGeometry();
    update();
}

void LinesLabel::setWrapToWidth(bool on)
{
    m_wrapToWidth = on;
    if (on) setWrapWidth(width());
}

void LinesLabel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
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
        ip.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        ip.fillRect(QRectF(width() - fadeWidth, 0, fadeWidth, height()), g);
    }
    ip.end();
    QPainter(this).drawImage(QPoint(0, 0), img);
}

QStringList LinesLabel::elidedLines(const QString& source, const QFont& font, int width, int maxLines, bool* cut)
{
    QStringList lines;
    if (cut) *cut = false;
    QString text = source;
    text.replace('\n', QChar::LineSeparator);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> spans;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(width);
        spans.emplace_back(l.textStart(), l.textLength());
    }
    layout.endLayout();
    auto lineText = [&text](int start, int length) {
        QString t = text.mid(start, length);
        while (!t.isEmpty() && (t.back() == QChar::LineSeparator || t.back().isSpace())) t.chop(1);
        return t;
    };
    const size_t shown = std::min(spans.size(), static_cast<size_t>(std::max(1, maxLines)));
    for (size_t i = 0; i < shown; ++i) lines << lineText(spans[i].first, spans[i].second);
    if (spans.size() > shown) {
        if (cut) *cut = true;
        // The rest of the text from the last shown line, elided to one line.
        QString rest = text.mid(spans[shown - 1].first);
        rest.replace(QChar::LineSeparator, ' ');
        const QFontMetrics fm(font);
        QString last = fm.elidedText(rest, Qt::ElideRight, width);
        if (!last.endsWith(QChar(0x2026)))
            last = fm.elidedText(lineText(spans[shown - 1].first, spans[shown - 1].second) + QChar(0x2026),
                                 Qt::ElideRight, width);
        lines.back() = last;
    }
    return lines;
}

} // namespace Tallik::Widgets
