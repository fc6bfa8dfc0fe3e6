/*
 * Builds its whole widget tree once, in the constructor, from the subscription's phone numbers. An
 * empty list leads to the no-numbers widget of ManageNumbersPanel; otherwise each number becomes a
 * row of flag and text in one container, which is handed to a kit section as its child. Both ways
 * use the same caption and top margin, and no member keeps the subscription.
 */
#include "Tallik/Numbers/ViewNumbersPanel.h"

#include "Tallik/Numbers/ManageNumbersPanel.h"
#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Widgets/Layout/Panel.h"
#include "Tallik/Widgets/Layout/PanelTitleType.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Numbers {

using namespace Widgets;

QString ViewNumbersPanel::caption(const TKD::TkdSubscription& subscription)
{
    // Any category other than Persona gets the flow caption.
    return subscription.category == TKD::TkdSubscription::Persona ? "Persona numbers" : "Flow numbers";
}

ViewNumbersPanel::ViewNumbersPanel(TKD::UiContext& ctx, const TKD::TkdSubscription& subscription, int topMargin,
                                   std::optional<QString> inactiveNotice, QWidget* parent)
    : QWidget(parent)
{
    setObjectName("viewNumbersPanel");
    auto* column = new QVBoxLayout(this);
    if (subscription.phoneNumbers.empty()) {
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(ManageNumbersPanel::noNumbersWidget(ctx, caption(subscription), inactiveNotice, topMargin));
        return;
    }
    column->setContentsMargins(0, 0, 0, 0);
    // The kit's section without a title row: the caption over the card of the numbers.
    auto* rows = new QWidget;
    rows->setObjectName("viewNumbersRows");
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(8);
    for (const auto& n : subscription.phoneNumbers) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(Pnv::CountryFlag::build(ctx, n.country, 20, 15));
        auto* number = KitLabel::make(n.display, KitFont::regular(15), QColor::fromRgba(KitColors::darkText));
        number->setObjectName("viewNumbersNumber");
        number->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Stretch 1 gives the number the width left over, which keeps the flags together at the
        // left edge.
        row->addWidget(number, 1);
        rowsColumn->addLayout(row);
    }
    NavSectionOptions o;
    o.caption = caption(subscription);
    o.child = rows;
    o.titleType = PanelTitleType::noTitle;
    // The margin goes to the section and not to the column, whose own margins are zero; setting it
    // in both places would double the gap.
    o.topMargin = topMargin;
    QWidget* section = Panel::navSection(ctx, o);
    section->setObjectName("viewNumbersSection");
    column->addWidget(section);
}

} // namespace Tallik::Numbers
