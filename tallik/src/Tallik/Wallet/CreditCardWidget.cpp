/*
 * Builds the card tile as a plain row in a panel and, when a menu source is given, adds two ways
 * to open that menu. The source is a function called anew at each opening, so the items can follow
 * the state of the moment. The handlers keep a reference to ctx, which must therefore outlive the
 * tile.
 */
#include "Tallik/Wallet/CreditCardWidget.h"

#include "Tallik/Assets.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Layout/PanelCard.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Wallet {

namespace KitColors = Widgets::KitColors;

QWidget* CreditCardWidget::build(TKD::UiContext& ctx, const TKD::TkdCreditCardInfo& card, Menu menu, QWidget* parent)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(16);
    h->addWidget(Assets::creditCard(ctx, card.type), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* name = new Widgets::FadeText(card.name,
                                       Widgets::TextLook{16, QFont::DemiBold, KitColors::darkText});
    name->setObjectName("wallet.cardTile.name");
    column->addWidget(name);
    // Only the last digits come from the card: "1234" gives "**** **** **** 1234".
    column->addWidget(Widgets::KitLabel::make("**** **** **** " + card.lastDigits, Widgets::KitFont::regular(14),
                                              QColor::fromRgba(KitColors::grey)));
    h->addLayout(column, 1);
    auto* tile = new Widgets::PanelCard(row, true, {}, parent);
    tile->setObjectName("wallet.cardTile");
    tile->setFixedHeight(kHeight);
    // An empty function counts as no menu: the tile then gets neither the icon nor a handler.
    if (!menu) return tile;

    auto* more = new Widgets::AssetIcon(ctx, "assets/img/dots-vertical.svg", {24, 24}, QColor::fromRgba(KitColors::grey));
    more->setObjectName("wallet.cardTile.more");
    more->setCursor(Qt::PointingHandCursor);
    // The row's layout still takes widgets after the row went into the panel, so the icon lands at
    // the end, after the stretching column.
    h->addWidget(more, 0, Qt::AlignVCenter);
    // The tap handler checks this pointer, so the menu is not anchored to an icon that was
    // deleted.
    QPointer<QWidget> anchor(more);
    Widgets::Link::Options tap;
    tap.onTap = [&ctx, menu, anchor] {
        if (anchor) Widgets::ContextMenu::showUnder(ctx, menu(), Widgets::OverlayAnchor(anchor.data()));
    };
    Widgets::Link::attach(more, std::move(tap));
    Widgets::ContextMenu::region(ctx, tile, [&ctx, menu](QPointF at) { Widgets::ContextMenu::showAt(ctx, menu(), at); });
    return tile;
}

} // namespace Tallik::Wallet
