/*
 * Wraps a list in a scroll area inside a popup box and places it under an anchor. The constructor
 * builds the wrapping and keeps the scroll area; alignRelated then sets position and width, and
 * geometry derives the height from the list's current size hint each time it is asked.
 */
#include "Tallik/Widgets/Overlay/DropDownOverlayItem.h"

#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Theme/Style.h"

#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Widgets {

QWidget* DropDownOverlayItem::wrap(QWidget* content, QScrollArea*& scroll)
{
    scroll = new QScrollArea;
    scroll->setObjectName("dropDownScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Padding 8 left and right inside the scrolled area.
    auto* padded = new QWidget;
    auto* layout = new QVBoxLayout(padded);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(content);
    scroll->setWidget(padded);
    // Must follow setWidget, because QScrollArea switches the background filling of its widget on
    // when it takes it.
    padded->setAutoFillBackground(false); // the box's white shows through
    auto* box = new RoundBox(scroll, QMargins(0, 8, 0, 8), Style::popupBoxDecoration1());
    box->setObjectName("dropDown");
    return box;
}

DropDownOverlayItem::DropDownOverlayItem(int64_t id, OverlayAnchor anchor, std::function<void()> onDispose,
                                         QWidget* content)
    : RelatedOverlayItem(id, std::move(anchor), nullptr, Flags{}, std::move(onDispose))
{
    // The base is given no widget and gets it here, because m_scroll is initialised to null after
    // the base is constructed. Had wrap run in the base's arguments, the pointer it stored would
    // be lost.
    setWidget(wrap(content, m_scroll));
}

int64_t DropDownOverlayItem::show(TKD::UiContext& ctx, int64_t id, std::function<void()> onDispose,
                                  OverlayAnchor anchor, QWidget* content)
{
    // Settled before the push, since the same id goes to the item and back to the caller.
    const int64_t itemId = id > 0 ? id : OverlayLayer::nextId(ctx);
    OverlayLayer::pushItem(ctx, std::make_unique<DropDownOverlayItem>(itemId, std::move(anchor), std::move(onDispose),
                                                                      content));
    return itemId;
}

void DropDownOverlayItem::alignRelated(QRect a)
{
    // Only left, top and width are set; the height is left to geometry.
    place = {double(a.x()), double(a.y() + a.height() + 10), std::nullopt, std::nullopt, double(a.width())};
}

QRect DropDownOverlayItem::geometry() const
{
    const double top = place.top.value_or(0);
    // In a window 600 high with the top at 500, the room is 84: a list of 300 is cut to 84 and
    // scrolls, while one of 60 with 16 of padding gets 76. A top too close to the bottom edge
    // gives 0, never a negative height.
    const double room = std::max(0.0, windowSize.height() - 16 - top);
    // As tall as its list is now, to 16 above the window's bottom. The list itself tells: the
    // scroll area keeps the size hint it first gave.
    double h = contentSize().height();
    if (QWidget* box = widget(); box && box->layout() && m_scroll && m_scroll->widget()) {
        const QMargins padding = box->layout()->contentsMargins();
        h = m_scroll->widget()->sizeHint().height() + padding.top() + padding.bottom() + 2 * m_scroll->frameWidth();
    }
    h = std::min(h, room);
    return QRectF(place.left.value_or(0), top, place.width.value_or(0), h).toRect();
}

} // namespace Tallik::Widgets
