#include "Tallik/Numbers/PhoneNumberWidget.h"

#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Numbers {

using namespace Widgets;

QString PhoneNumberWidget::assignment(TKD::UiContext& ctx, uint64_t owner)
{
    if (owner == 0) return "Not assigned";
    // A persona or flow of the session's list goes by its own name once its details are loaded.
    if (auto list = TKD::TkdSubscriptionList::current(ctx)) {
        const TKD::TkdSubscription s = list->find(owner);
        if (s.subscriptionId != 0 && s.detailsLoaded) return s.fullName;
    }
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    auto persona = client ? client->mainPersona() : nullptr;
    if (persona && persona->usersList())
        if (auto user = persona->usersList()->needUser(owner)) {
            user->load();
            return user->name();
        }
    return QString("#%1").arg(owner);
}

QWidget* PhoneNumberWidget::build(TKD::UiContext& ctx, const TKD::Zaz::ZazPNMNumber& number, QWidget* trailing,
                                  bool showAssignment)
{
    auto* row = new QWidget;
    row->setObjectName("phoneNumber." + number.number);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    auto* flag = Pnv::CountryFlag::build(ctx, number.country, 20, 15);
    flag->setObjectName("phoneNumberFlag");
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* n = KitLabel::make(number.number, KitFont::semibold(15),
                             QColor::fromRgba(number.isActive() ? KitColors::darkText : KitColors::grey));
    n->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(n);
    QString second;
    if (showAssignment) second = assignment(ctx, number.owner);
    if (!number.name.isEmpty()) second += (second.isEmpty() ? "#" : "  #") + number.name;
    if (!second.isEmpty())
        texts->addWidget(KitLabel::make(second, KitFont::regular(13), QColor::fromRgba(KitColors::grey)));
    // Beside a second line the flag sits by the number, 16 px above the row's bottom.
    auto* flagColumn = new QVBoxLayout;
    flagColumn->setContentsMargins(0, 0, 0, second.isEmpty() ? 0 : 16);
    flagColumn->addWidget(flag, 0, Qt::AlignVCenter);
    l->addLayout(flagColumn);
    l->addLayout(texts, 1);
    if (trailing) l->addWidget(trailing);
    return row;
}

} // namespace Tallik::Numbers
