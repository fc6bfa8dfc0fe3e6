#include "Tallik/Privacy/PremiumTollPage.h"

#include "TKD/UiContext.h"
#include "TKL/AccessControl/TSRGetAccessControl.h"
#include "TKL/AccessControl/TSRSetAccessControl.h"
#include "TallikRest/AccessToken.h"
#include "Tallik/App/MWStandInPage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/AmountLineEdit.h"
#include "Tallik/Widgets/Button.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/RateField.h"
#include "Tallik/Widgets/RoundLink.h"
#include "Tallik/Widgets/TallikConfirmDialog.h"
#include "Tallik/Widgets/TallikProgressDialog.h"
#include "Tallik/Widgets/TallikRateFieldStyle.h"
#include "Tallik/Widgets/TallikSwitch.h"
#include "Tallik/Widgets/TallikWarningDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Privacy {

namespace KitColors = Widgets::KitColors;
using TKL::AccessControl::AccessControlConfig;

namespace {

QLabel* text(const QString& s, QRgb color, int px = 16)
{
    auto* label =
        static_cast<QLabel*>(Widgets::KitLabel::make(s, Widgets::KitFont::regular(px), QColor::fromRgba(color)));
    label->setWordWrap(true);
    return label;
}

} // namespace

PremiumTollPage::PremiumTollPage(TKD::UiContext& ctx, int64_t subscriptionId)
    : ViewPage(false), m_ctx(ctx), m_subscriptionId(subscriptionId)
{
    // Right after the current UI work, as the page opens.
    m_start = ctx.scheduler().after(0, [this] {
        m_start = 0;
        load();
    });
}

PremiumTollPage::~PremiumTollPage()
{
    if (m_start) m_ctx.scheduler().cancel(m_start);
    if (m_get) m_get->dispose();
    if (m_set) m_set->dispose();
}

void PremiumTollPage::onPageDispose()
{
    if (m_start) m_ctx.scheduler().cancel(m_start);
    m_start = 0;
    if (m_get) m_get->dispose();
    if (m_set) m_set->dispose();
    m_get.reset();
    m_set.reset();
    ViewPage::onPageDispose();
}

bool PremiumTollPage::changed() const
{
    return m_config && m_loaded && !m_config->equals(&*m_loaded);
}

void PremiumTollPage::loaded(std::optional<AccessControlConfig> config)
{
    m_config = config;
    m_loaded = config ? std::optional(config->clone()) : std::nullopt;
    update();
}

void PremiumTollPage::run(std::shared_ptr<TKL::TallikServerRequest> request, bool store)
{
    TKD::UiContext& ctx = m_ctx;
    Widgets::TallikProgressDialog::show(ctx);
    (store ? m_set : m_get) = request;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    request->start(
        [weak, &ctx, store](TKL::TallikServerRequest& r) {
            Widgets::TallikProgressDialog::hide(ctx);
            const auto* config = std::any_cast<AccessControlConfig>(&r.result());
            std::optional<AccessControlConfig> got = config ? std::optional(*config) : std::nullopt;
            r.dispose();
            auto s = std::static_pointer_cast<PremiumTollPage>(weak.lock());
            if (!s) return;
            (store ? s->m_set : s->m_get).reset();
            if (got || !store) s->loaded(std::move(got));
            if (store) s->popPage();
        },
        [weak, &ctx, store](TKL::TallikServerRequest& r, const TKL::TSRError& error) {
            Widgets::TallikProgressDialog::hide(ctx);
            r.dispose();
            auto s = std::static_pointer_cast<PremiumTollPage>(weak.lock());
            if (!s) return;
            (store ? s->m_set : s->m_get).reset();
            // A failed load leaves nothing loaded; a failed store keeps the edits.
            if (!store) s->loaded(std::nullopt);
            Widgets::TallikWarningDialog::showError(ctx, "Error", error);
            s->update();
        });
}

void PremiumTollPage::load()
{
    TKD::UiContext& ctx = m_ctx;
    run(std::make_shared<TKL::AccessControl::TSRGetAccessControl>(
            ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(),
            m_subscriptionId),
        false);
}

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
    if (category == "contacts")
        m_config->setContactsAclCallPrice(price);
    else if (category == "followers")
        m_config->setFollowersAclCallPrice(price);
    else if (category == "other")
        m_config->setOtherAclCallPrice(price);
    // The redraw makes new fields: typing goes on in this one's successor.
    m_focus = category;
    update();
}

void PremiumTollPage::apply()
{
    if (!m_config || m_set) return;
    TKD::UiContext& ctx = m_ctx;
    run(std::make_shared<TKL::AccessControl::TSRSetAccessControl>(
            ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, *m_config, ctx.tkd.apiURL(),
            m_subscriptionId),
        true);
}

void PremiumTollPage::preview()
{
    // The contact preview comes with the access-control preview; a stand-in until then.
    if (auto* c = controller()) c->pushPage(std::make_shared<App::MWStandInPage>("Preview contact"));
}

void PremiumTollPage::onBack()
{
    if (m_loaded && m_config && m_config->equals(&*m_loaded)) return popPage();
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    Widgets::TallikConfirmDialog::push(m_ctx, {"Changes will be lost", "Do you want to exit premium toll page?", "No",
                                               "Yes", [weak] {
                                                   if (auto s = weak.lock()) s->popPage();
                                               }});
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
    if (changed()) {
        auto* apply = Widgets::Button::roundApply(m_ctx, [weak] {
            if (auto s = std::static_pointer_cast<PremiumTollPage>(weak.lock())) s->apply();
        });
        apply->setObjectName("privacy.apply");
        h->addWidget(apply);
    }
    return row;
}

QWidget* PremiumTollPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* body = new QWidget;
    body->setObjectName("privacy.premium");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!m_config) {
        auto* waiting = text("Waiting for configuration...", KitColors::grey);
        waiting->setAlignment(Qt::AlignCenter);
        waiting->setObjectName("privacy.waiting");
        column->addWidget(waiting);
        return scrollContent(body, parent);
    }
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto self = [weak] { return std::static_pointer_cast<PremiumTollPage>(weak.lock()); };
    column->addWidget(text("Enable Premium rate and earn money on incoming calls. Only Tallik users will be able to "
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
    for (auto* w : toggle->findChildren<QWidget*>())
        if (dynamic_cast<Widgets::TallikSwitch*>(w)) w->setObjectName("privacy.premium.toggle");
    column->addWidget(toggle);
    column->addSpacing(30);
    if (enabled) {
        column->addWidget(text("Specify rates for each category of your contacts:", KitColors::darkText));
        column->addSpacing(20);
        const std::pair<const char*, QString> rows[] = {{"contacts", "Contacts"},
                                                        {"followers", "Followers"},
                                                        {"other", "Everyone else"}};
        for (const auto& row : rows) {
            const QString category = row.first;
            column->addWidget(text(row.second, KitColors::darkText, 14));
            column->addSpacing(8);
            const double price = category == "contacts"    ? m_config->contactsAcl().callPrice
                                 : category == "followers" ? m_config->followersAcl().callPrice
                                                           : m_config->otherAcl().callPrice;
            auto* field = new Widgets::RateField(
                price,
                [self, category](double rate) {
                    if (auto s = self()) s->setPrice(category, rate);
                },
                Widgets::TallikRateFieldStyle());
            field->setObjectName("privacy.rate." + category);
            if (m_focus == category) {
                m_focus.clear();
                QPointer<QLineEdit> edit(field->edit());
                m_ctx.scheduler().after(0, [edit] {
                    if (!edit) return;
                    edit->setFocus();
                    edit->setCursorPosition(int(edit->text().size()));
                });
            }
            column->addWidget(field);
            column->addSpacing(20);
        }
    }
    column->addStretch(1);
    return scrollContent(body, parent);
}

} // namespace Tallik::Privacy
