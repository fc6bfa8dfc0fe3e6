#include "Tallik/Numbers/ManageNumbersPanel.h"

#include "TKD/UiContext.h"
#include "Tallik/Groups/GroupTap.h"
#include "Tallik/Numbers/PNMAssignNumberPage.h"
#include "Tallik/Numbers/PhoneNumberWidget.h"
#include "Tallik/Widgets/AssetIcon.h"
#include "Tallik/Widgets/ClearLayout.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/TallikConfirmDialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Numbers {

using namespace Widgets;
using TKD::Zaz::ZazPhoneNumberManager;

ManageNumbersPanel::ManageNumbersPanel(TKD::UiContext& ctx, Options options, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_options(std::move(options))
{
    setObjectName("manageNumbers");
    QPointer<ManageNumbersPanel> self(this);
    if (auto* m = ZazPhoneNumberManager::instance(ctx))
        m_listener = m->createListener([self] {
            if (self) self->rebuild();
        });
    new QVBoxLayout(this);
    rebuild();
}

ManageNumbersPanel::~ManageNumbersPanel()
{
    if (auto* m = ZazPhoneNumberManager::instance(m_ctx); m && m_listener) m->removeListener(m_listener);
}

void ManageNumbersPanel::unlink(const TKD::Zaz::ZazPNMNumber& number, size_t ownerNumbers)
{
    TKD::UiContext& ctx = m_ctx;
    auto send = [&ctx, id = number.id, name = number.name] {
        if (auto* m = ZazPhoneNumberManager::instance(ctx)) m->saveNumberInfo(0, id, name);
    };
    if (ownerNumbers > 1) return send();
    TallikConfirmDialog::Options o;
    o.yesText = "Unassign";
    o.noText = "Cancel";
    TallikConfirmDialog::push(ctx, send, m_options.lastNumberQuestion, "Are you sure?", o);
}

void ManageNumbersPanel::rebuild()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    clearLayout(column);
    column->setContentsMargins(0, m_options.topMargin, 0, 8);
    column->setSpacing(8);
    auto* m = ZazPhoneNumberManager::instance(m_ctx);
    std::vector<TKD::Zaz::ZazPNMNumber> numbers;
    if (m) {
        m->tryUpdate();
        numbers = m->loadNumbersFor(m_options.owner);
    }
    QPointer<ManageNumbersPanel> self(this);
    TKD::UiContext& ctx = m_ctx;
    const uint64_t owner = m_options.owner;
    auto assign = [&ctx, owner] { PNMAssignNumberPage::showDialog(ctx, owner); };
    auto* head = new QHBoxLayout;
    head->addWidget(KitLabel::make(m_options.caption, KitFont::semibold(16), QColor::fromRgba(KitColors::darkText)), 1);
    if (!numbers.empty()) {
        auto* link = new Groups::GroupTap(KitLabel::make("+ Assign number", KitFont::semibold(14),
                                                         QColor::fromRgba(KitColors::accent)),
                                          assign);
        link->setObjectName("manageNumbersAssign");
        head->addWidget(link);
    }
    column->addLayout(head);
    if (numbers.empty()) {
        if (m_options.inactiveNotice) {
            column->addWidget(KitLabel::make(*m_options.inactiveNotice, KitFont::regular(14),
                                             QColor::fromRgba(KitColors::errorText)));
        } else if (m_options.assignHint) {
            auto* hint = KitLabel::make(*m_options.assignHint, KitFont::regular(14), QColor::fromRgba(KitColors::grey));
            hint->setWordWrap(true);
            column->addWidget(hint);
        }
        column->addSpacing(16);
        auto* button = Groups::GroupTap::primary("Assign number", true, assign);
        button->setObjectName("manageNumbersAssignButton");
        column->addWidget(button);
        return;
    }
    for (const auto& n : numbers) {
        auto* icon = new AssetIcon(m_ctx, "assets/img/close.svg", {18, 18}, QColor::fromRgba(KitColors::red),
                                   [self, n, count = numbers.size()] {
                                       if (self) self->unlink(n, count);
                                   });
        icon->setObjectName("manageNumbersUnlink." + n.number);
        column->addWidget(PhoneNumberWidget::build(m_ctx, n, icon, false));
    }
}

} // namespace Tallik::Numbers
