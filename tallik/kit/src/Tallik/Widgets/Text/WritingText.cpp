/*
 * A repeating timer steps the dots, and the size hint and painting both measure the text with its
 * current dots. The timer runs from construction to destruction, even while the widget is hidden;
 * only the repaint is skipped then.
 */
#include "Tallik/Widgets/Text/WritingText.h"

#include "TKD/UiContext.h"

#include <QPainter>

namespace Tallik::Widgets {

WritingText::WritingText(TKD::UiContext& ctx, const QString& text, const TextLook& look, std::optional<int> maxLines,
                         bool ellipsis, QWidget* parent)
    : QWidget(parent),
      m_scheduler(ctx.scheduler()),
      m_text(text),
      m_look(look),
      m_maxLines(maxLines),
      m_ellipsis(ellipsis)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_timer = m_scheduler.every(kStepMs, [this] {
        m_dots = nextDots(m_dots);
        // Each step changes the text's length, so the layout has to ask for the size again.
        updateGeometry();
        if (isVisible()) update();
    });
}

WritingText::~WritingText()
{
    m_scheduler.cancel(m_timer);
}

QString WritingText::nextDots(const QString& dots)
{
    // From the initial ".." the steps give "...", "", "." and ".." again.
    return dots.size() == 3 ? QString() : dots + '.';
}

void WritingText::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

PlainTextPainter WritingText::painter() const
{
    return {shownText(), m_look, m_maxLines, m_ellipsis};
}

QSize WritingText::sizeHint() const
{
    return painter().size().toSize();
}

void WritingText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    painter().paint(p, rect());
}

} // namespace Tallik::Widgets
