#include "Tallik/Chat/SuggestionsItem.h"

#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Chat {

namespace {

// The content at the top left of a box that takes the item's whole height.
QWidget* topLeft(QWidget* content)
{
    auto* box = new QWidget;
    box->setObjectName("suggestionsBox");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content, 0, Qt::AlignTop | Qt::AlignLeft);
    column->addStretch(1);
    return box;
}

} // namespace

SuggestionsItem::SuggestionsItem(int64_t id, std::function<void()> onDispose, Widgets::OverlayAnchor anchor,
                                 QWidget* content)
    : RelatedOverlayItem(
          id, std::move(anchor), topLeft(content),
          Flags{.modal = false, .outsideTap = false, .escapable = false, .needFixPos = false, .takesFocus = false},
          std::move(onDispose))
{}

QRect SuggestionsItem::geometry() const
{
    QRect reach = RelatedOverlayItem::geometry();
    if (widget()) reach.setHeight(std::min(reach.height(), preferredSize(widget()).height()));
    return reach;
}

void SuggestionsItem::alignRelated(QRect anchor)
{
    left = anchor.x();
    top = anchor.y() + anchor.height() + kGap;
    width = anchor.width();
    place = {left, top, std::nullopt, kBottomMargin, width};
}

} // namespace Tallik::Chat
