/*
 * Shows and edits the premium-rate part of a subscription's configuration: a switch, three rate
 * fields, and buttons for preview and apply. Input from the widgets goes through setPremiumRate
 * and setPrice into m_config, and update or updateTitle then brings the screen in line.
 * createWidget builds the page and records its pieces, which refreshWidget later changes in place,
 * or returns false when it can't. The two share m_shownPrices, the prices the fields on screen
 * stand for, so that typing a price doesn't replace the field being typed in.
 */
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
#include "Tallik/Widgets/Layout/DropWidget.h"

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
    // Without a loaded configuration there is nothing to edit, so the call does nothing.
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
    // Read before the setters, because a new price can itself turn the premium rate off. With
    // prices 0.5, 0 and 0, setting contacts to 0 leaves no price, so the state differs afterwards
    // and the page is redrawn. A category that matches none of the three changes no price.
    const bool wasEnabled = m_config->premiumRateEnabled();
    if (category == "contacts")
        m_config->setContactsAclCallPrice(price);
    else if (category == "followers")
        m_config->setFollowersAclCallPrice(price);
    else if (category == "other")
        m_config->setOtherAclCallPrice(price);
    // The fields keep what is typed in them; the page is drawn again only when the last price
    // went to 0 (the switch turns off and the fields go), else just the apply button follows.
    m_shownPrices = prices();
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
    // Read from the configuration being edited, so the preview shows prices that are not applied
    // yet. The order is contacts, followers, everyone else.
    ContactPreviewPage::Prices prices{m_config->contactsAcl().callPrice, m_config->followersAcl().callPrice,
                                      m_config->otherAcl().callPrice};
    c->pushPage(std::make_shared<ContactPreviewPage>(m_ctx, m_config->summary, m_subscriptionId, std::move(prices)));
}

QWidget* PremiumTollPage::rightButton(QWidget* parent)
{
    if (!m_config) return nullptr;
    // The button holds the page weakly: a click after the page is gone does nothing, and the
    // button doesn't keep the page alive. shared_from_this needs the page to be owned by a
    // shared_ptr already, so this can't move into the constructor.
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
    // applyButton may return null; the row then holds the preview button alone.
    if (QWidget* apply = applyButton(row)) h->addWidget(apply);
    return row;
}

// The order is fixed, as buildRates picks a price by its row number. Without a configuration the
// result is three zeros.
std::array<double, 3> PremiumTollPage::prices() const
{
    if (!m_config) return {};
    return {m_config->contactsAcl().callPrice, m_config->followersAcl().callPrice, m_config->otherAcl().callPrice};
}

QWidget* PremiumTollPage::buildRates()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto self = [weak] { return std::static_pointer_cast<PremiumTollPage>(weak.lock()); };
    auto* rates = new QWidget;
    rates->setObjectName("privacy.premium.rates");
    auto* column = new QVBoxLayout(rates);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        Widgets::PrivacyUi::text("Specify rates for each category of your contacts:", KitColors::darkText));
    column->addSpacing(20);
    // The rows must stay in the order of prices(): index 1 is both the followers row and the
    // followers price. The first text of a pair is also the key that setPrice compares and the end
    // of the field's object name, so a changed key has to change there too.
    const std::pair<const char*, QString> rows[] = {
        {"contacts", "Contacts"}, {"followers", "Followers"}, {"other", "Everyone else"}};
    // Recorded before the fields are made, since each one starts with its value from here.
    m_shownPrices = prices();
    for (size_t i = 0; i < std::size(rows); ++i) {
        const QString category = rows[i].first;
        column->addWidget(Widgets::PrivacyUi::text(rows[i].second, KitColors::darkText, 14));
        column->addSpacing(8);
        auto* field = new RateField(
            m_shownPrices[i],
            [self, category](double rate) {
                if (auto s = self()) s->setPrice(category, rate);
            },
            TallikRateFieldStyle());
        field->setObjectName("privacy.rate." + category);
        column->addWidget(field);
        column->addSpacing(20);
    }
    return rates;
}

QWidget* PremiumTollPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    QWidget* body = nullptr;
    bool waiting = false;
    QVBoxLayout* column = bodyColumn("privacy.premium", body, waiting);
    m_madeWaiting = waiting;
    m_body = body;
    // Cleared before the early return, so a page drawn while waiting never points at the switch or
    // rates of an earlier build.
    m_switch = nullptr;
    m_rates = nullptr;
    // The code below reads m_config unchecked, so it relies on bodyColumn reporting waiting while
    // nothing is loaded.
    if (waiting) return m_made = scrollContent(body, parent);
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
    // buildWithInfo returns a wrapper, so the switch itself is looked up inside it; refreshWidget
    // needs it to set the value.
    for (auto* s : Widgets::childrenOf<Widgets::TallikSwitch>(toggle)) {
        s->setObjectName("privacy.premium.toggle");
        m_switch = s;
    }
    column->addWidget(toggle);
    column->addSpacing(30);
    if (enabled) column->addWidget(m_rates = buildRates());
    column->addStretch(1);
    return m_made = scrollContent(body, parent);
}

bool PremiumTollPage::refreshWidget()
{
    // Checked before anything is touched. A page made while waiting has no switch, so it fails
    // here once the configuration arrives. Past this line the configuration is loaded, because
    // m_switch is only set in a build that had one.
    if (!m_made || !m_body || !m_switch || m_madeWaiting != !m_config) return false;
    const bool enabled = m_config->premiumRateEnabled();
    m_switch->setValue(enabled);
    // Rates that no longer show the prices (switched off, or off and on again) go; switched on,
    // fresh fields come with the prices of now.
    auto* column = static_cast<QVBoxLayout*>(m_body->layout());
    // setPrice updates m_shownPrices with each typed price, so typing leaves the two equal and the
    // fields stay. Prices changed another way differ and the fields are replaced.
    if (m_rates && (!enabled || prices() != m_shownPrices)) Widgets::replaceInLayout(column, m_rates, nullptr, 0);
    // Above the closing stretch.
    if (enabled && !m_rates) Widgets::replaceInLayout(column, m_rates, buildRates(), column->count() - 1);
    updateTitle();
    return true;
}

} // namespace Tallik::Privacy
