#include "Tallik/Privacy/PremiumTollPage.h"
#include "Tallik/Privacy/ContactPreviewPage.h"

#include "Tallik/Widgets/Layout/PrivacyUi.h"

#include "TKD/UiContext.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Text/AmountLineEdit.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Privacy/RateField.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Privacy/TallikRateFieldStyle.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Privacy {

namespace KitColors = Widgets::KitColors;
using TKL::AccessControl::AccessControlConfig;

PremiumTollPage::PremiumTollPage(TKD::UiContext& ctx, int64_t subscriptionId)
    : AccessConfigPage(ctx, subscriptionId, std::nullopt)
{}

void PremiumTollPage::setPremiumRate(bool on)
{
    if (!m_config) return;
    if (on)
        m_config->enablePremiumRateDefault();
    else
        m_config->disablePremiumRate();
    update();
}

void PremiumTollPage::setPrice(const QString& category, double price)
{
    if (!m_config) return;
    const bool wasEnabled = m_config->premiumRateEnabled();
    if (category == "contacts")
        m_config->setContactsAclCallPrice(price);
    else if (category == "followers")
        m_config->setFollowersAclCallPrice(price);
    else if (category == "other")
        m_config->setOtherAclCallPrice(price);
    // The fields keep what is typed in them; the page is built again only when the last price
    // went to 0 (the switch turns off and the fields go), else just the apply button follows.
    if (m_config->premiumRateEnabled() != wasEnabled)
        update();
    else
        updateTitle();
}

void PremiumTollPage::preview()
{
    if (!m_config) return;
    auto* c = controller();
    if (!c) return;
    ContactPreviewPage::Prices prices{m_config->contactsAcl().callPrice, m_config->followersAcl().callPrice,
                                      m_config->otherAcl().callPrice};
    c->pushPage(std::make_shared<ContactPreviewPage>(m_ctx, m_config->summary, m_subscriptionId, std::move(prices)));
}

QWidget* PremiumTollPage::rightButton(QWidget* parent)
{
    if (!m_config) return nullptr;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    auto* eye = Widgets::Button::roundAction(m_ctx, "assets/img/eye.svg", [weak] {
        if (auto s = std::static_pointer_cast<PremiumTollPage>(weak.lock())) s->preview();
    });
    eye->setObjectName("privacy.preview");
    h->addWidget(eye);
    if (QWidget* apply = applyButton(row)) h->addWidget(apply);
    return row;
}

QWidget* PremiumTollPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    QWidget* body = nullptr;
    bool waiting = false;
    QVBoxLayout* column = bodyColumn("privacy.premium", body, waiting);
    if (waiting) return scrollContent(body, parent);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto self = [weak] { return std::static_pointer_cast<PremiumTollPage>(weak.lock()); };
    column->addWidget(Widgets::PrivacyUi::text(
        "Enable Premium rate and earn money on incoming calls. Only Tallik users will be able to "
        "call you and they pay you the rate you specified.",
        KitColors::grey, 14));
    column->addSpacing(20);
    const bool enabled = m_config->premiumRateEnabled();
    QWidget* toggle = Widgets::TallikSwitch::buildWithInfo(
        "Premium rate (beta)",
        [self](bool on) {
            if (auto s = self()) s->setPremiumRate(on);
        },
        enabled);
    toggle->setObjectName("privacy.premium.switch");
    for (auto* s : Widgets::childrenOf<Widgets::TallikSwitch>(toggle)) s->setObjectName("privacy.premium.toggle");
    column->addWidget(toggle);
    column->addSpacing(30);
    if (enabled) {
        column->addWidget(Widgets::PrivacyUi::text("Specify rates for each category of your contacts:",
                                                   KitColors::darkText));
        column->addSpacing(20);
        const std::pair<const char*, QString> rows[] = {{"contacts", "Contacts"},
                                                        {"followers", "Followers"},
                                                        {"other", "Everyone else"}};
        for (const auto& row : rows) {
            const QString category = row.first;
            column->addWidget(Widgets::PrivacyUi::text(row.second, KitColors::darkText, 14));
            column->addSpacing(8);
            const double price = category == "contacts"    ? m_config->contactsAcl().callPrice
                                 : category == "followers" ? m_config->followersAcl().callPrice
                                                           : m_config->otherAcl().callPrice;
            auto* field = new RateField(
                price,
                [self, category](double rate) {
                    if (auto s = self()) s->setPrice(category, rate);
                },
                TallikRateFieldStyle());
            field->setObjectName("privacy.rate." + category);
            column->addWidget(field);
            column->addSpacing(20);
        }
    }
    column->addStretch(1);
    return scrollContent(body, parent);
}

} // namespace Tallik::Privacy
