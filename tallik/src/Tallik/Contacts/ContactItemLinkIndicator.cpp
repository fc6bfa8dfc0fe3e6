/*
 * Builds a fixed 28-pixel square whose fill and centred 16-pixel arrow are picked by two
 * independent flags; the box keeps no state and is returned without a parent, so the caller must
 * place it in a layout or own it.
 */
#include "Tallik/Contacts/ContactItemLinkIndicator.h"

#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QHBoxLayout>
#include <QWidget>

namespace Tallik::Contacts {

using namespace Widgets;

QWidget* ContactItemLinkIndicator::build(TKD::UiContext& ctx, bool whiteBackground, bool active)
{
    auto* box = new QWidget;
    box->setObjectName("linkIndicator");
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedSize(kSize, kSize);
    // The id selector keeps the fill and radius off the icon inside.
    box->setStyleSheet("#linkIndicator { background: " +
                       KitColors::css(whiteBackground ? KitColors::white : KitColors::lightGreyFill) +
                       "; border-radius: 8px; }");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new AssetIcon(ctx, "assets/img/arrow-up-right.svg", {16, 16},
                                 QColor::fromRgba(active ? KitColors::accent : KitColors::grey)),
                   0, Qt::AlignCenter);
    return box;
}

} // namespace Tallik::Contacts
