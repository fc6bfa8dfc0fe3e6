#include "Tallik/Numbers/ViewNumbersPanel.h"

#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Widgets/AssetIcon.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Numbers {

using namespace Widgets;

QString ViewNumbersPanel::caption(const TKD::TkdSubscription& subscription)
{
    return subscription.category == TKD::TkdSubscription::CallFlow ? "Flow numbers" : "Persona numbers";
}

ViewNumbersPanel::ViewNumbersPanel(TKD::UiContext& ctx, const TKD::TkdSubscription& subscription, int topMargin,
                                   std::optional<QString> inactiveNotice, QWidget* parent)
    : QWidget(parent)
{
    setObjectName("viewNumbersPanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, topMargin, 0, 8);
    column->setSpacing(8);
    column->addWidget(KitLabel::make(caption(subscription), KitFont::semibold(16),
                                     QColor::fromRgba(KitColors::darkText)));
    if (subscription.phoneNumbers.empty()) {
        if (inactiveNotice) {
            auto* row = new QHBoxLayout;
            row->addWidget(new AssetIcon(ctx, "assets/img/alert-circle.svg", {16, 16},
                                         QColor::fromRgba(KitColors::errorText)));
            auto* notice =
                KitLabel::make(*inactiveNotice, KitFont::regular(14), QColor::fromRgba(KitColors::errorText));
            notice->setObjectName("viewNumbersNotice");
            notice->setWordWrap(true);
            row->addWidget(notice, 1);
            column->addLayout(row);
        }
        return;
    }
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
