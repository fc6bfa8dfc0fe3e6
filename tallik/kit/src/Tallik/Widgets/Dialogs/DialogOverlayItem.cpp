/*
 * Works out the dialog's centred rectangle afresh from the window size at each call.
 */
#include "Tallik/Widgets/Dialogs/DialogOverlayItem.h"

#include "Tallik/Widgets/Dialogs/DialogWidget.h"

namespace Tallik::Widgets {

DialogOverlayItem::DialogOverlayItem(int64_t id, QWidget* widget, bool escapable, std::function<void()> onDispose)
    : OverlayItem(id, widget, Flags{true, true, escapable, false}, std::move(onDispose))
{}

QRect DialogOverlayItem::geometry() const
{
    QSize s = contentSize().boundedTo(windowSize);
    // Only a DialogWidget itself is sized by its height mode; a widget that merely wraps one fails
    // this cast and keeps its content size, cut to the window.
    if (auto* frame = dynamic_cast<DialogWidget*>(widget())) s = frame->sizeIn(windowSize);
    return QRect(QPoint((windowSize.width() - s.width()) / 2, (windowSize.height() - s.height()) / 2), s);
}

} // namespace Tallik::Widgets
