/*
 * Puts content in a frameless scroll area without a horizontal bar and reports the content's
 * preferred size as its own.
 */
#include "Tallik/Widgets/Layout/FitScrollArea.h"

#include <algorithm>

namespace Tallik::Widgets {

FitScrollArea::FitScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    setWidget(content);
}

QSize FitScrollArea::sizeHint() const
{
    const QSize s = widget() ? widget()->sizeHint() : QSize();
    // Content 900 high under a maximum height of 400 gives 400; the rest scrolls.
    return {s.width(), std::min(s.height(), maximumHeight())};
}

} // namespace Tallik::Widgets
