#include "Tallik/Account/AccountSettingsPage.h"

#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"
#include "Tallik/Account/AccountPanels.h"
#include "Tallik/Account/ChangeCellPhonePage.h"
#include "Tallik/Identity/IdentityController.h"
#include "Tallik/Identity/IdentityVerificationPanel.h"
#include "Tallik/Privacy/AccessControlAlwaysBlock.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Layout/Panel.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Account {

AccountSettingsPage::AccountSettingsPage(TKD::UiContext& ctx) : ViewPage(true), m_ctx(ctx)
{
    Identity::IdentityController::shared(ctx).fetchVerifications();
}

QWidget* AccountSettingsPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName("account.settings");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop);
    auto section = [&](const QString& caption, QWidget* child, int bottom) {
        Widgets::NavSectionOptions o;
        o.caption = caption;
        o.child = child;
        o.noPadding = true;
        o.titleType = Widgets::PanelTitleType::noTitle; // the caption names the card: no title row
        o.bottomMargin = bottom;
        column->addWidget(Widgets::Panel::navSection(m_ctx, o));
    };
    TKD::UiContext& ctx = m_ctx;
    auto list = TKD::TkdSubscriptionList::current(ctx);
    if (list && list->listSize() > 0) {
        const uint64_t id = list->at(0).subscriptionId;
        section("Your cell number",
                new PhoneNumberPanel(ctx, id,
                                     withController([&ctx](Utils::ViewController& c) {
                                         c.pushPage(std::make_shared<ChangeCellPhonePage>(ctx));
                                     })),
                16);
        section("Your country", new CountryPanel(ctx, id), 16);
    }
    section("Your identity", new Identity::IdentityVerificationPanel(ctx, pusher()), 16);
    section("Linked devices", new LinkedDevicesPanel(ctx), 24);
    section("Blocked contacts",
            new BlockControl(ctx,
                             withController([&ctx](Utils::ViewController& c) {
                                 c.pushPage(std::make_shared<Privacy::AccessControlAlwaysBlock>(ctx));
                             })),
            16);
    scroll->setWidget(body);
    // The offset is the page's: back from a page opened here, it opens where it stood.
    adoptScrollArea(scroll);
    return scroll;
}

} // namespace Tallik::Account
