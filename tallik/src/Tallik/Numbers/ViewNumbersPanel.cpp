#include "Tallik/Numbers/ViewNumbersPanel.h"

#include "Tallik/Numbers/ManageNumbersPanel.h"
#include "Tallik/Pnv/CountryFlag.h"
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
    column->setContentsMargins(0, topMargin, 0, 8);
    column->setSpacing(8);
    column->addWidget(KitLabel::make(caption(subscription), KitFont::semibold(16),
                                     QColor::fromRgba(KitColors::darkText)));
    for (const auto& n : subscription.phoneNumbers) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(Pnv::CountryFlag::build(ctx, n.country, 20, 15));
        auto* number = KitLabel::make(n.display, KitFont::regular(15), QColor::fromRgba(KitColors::darkText));
        number->setObjectName("viewNumbersNumber");
        number->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(number, 1);
        column->addLayout(row);
    }
}

} // namespace Tallik::Numbers
