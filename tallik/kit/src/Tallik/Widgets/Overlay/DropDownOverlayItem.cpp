#include "Tallik/Widgets/Overlay/DropDownOverlayItem.h"

#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Theme/Style.h"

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
    padded->setAutoFillBackground(false); // the box's white shows through
    auto* box = new RoundBox(scroll, QMargins(0, 8, 0, 8), Style::popupBoxDecoration1());
    box->setObjectName("dropDown");
    return box;
}

DropDownOverlayItem::DropDownOverlayItem(int64_t id, OverlayAnchor anchor, std::function<void()> onDispose,
                                         QWidget* content)
    : RelatedOverlayItem(id, std::move(anchor), nullptr, Flags{}, std::move(onDispose))
{
    setWidget(wrap(content, m_scroll));
}

int64_t DropDownOverlayItem::show(TKD::UiContext& ctx, int64_t id, std::function<void()> onDispose,
                                  OverlayAnchor anchor, QWidget* content)
{
    const int64_t itemId = id > 0 ? id : OverlayLayer::nextId(ctx);
    OverlayLayer::pushItem(ctx, std::make_unique<DropDownOverlayItem>(itemId, std::move(anchor), std::move(onDispose),
                                                                      content));
    return itemId;
}

void DropDownOverlayItem::alignRelated(QRect a)
{
    place = {double(a.x()), double(a.y() + a.height() + 10), std::nullopt, std::nullopt, double(a.width())};
}

QRect DropDownOverlayItem::geometry() const
{
    const double top = place.top.value_or(0);
    const double room = std::max(0.0, windowSize.height() - 16 - top);
    const double h = std::min(double(measured.isValid() ? measured.height() : 0), room);
    return QRectF(place.left.value_or(0), top, place.width.value_or(0), h).toRect();
}

} // namespace Tallik::Widgets
