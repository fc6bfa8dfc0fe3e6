/*
 * Loads, compares and stores an access configuration for pages that edit it. Two copies are kept:
 * the one being edited and the one last loaded, and their difference decides whether there is an
 * apply button and whether leaving asks first. Loading and storing both go through run(), which
 * shows the progress dialog, keeps the request so that stop() can dispose of it, and hands the
 * outcome back through a weak pointer.
 */
#include "Tallik/Privacy/AccessConfigPage.h"

#include "TKD/UiContext.h"
#include "TKL/AccessControl/TSRGetAccessControl.h"
#include "TKL/AccessControl/TSRSetAccessControl.h"
#include "TallikRest/AccessToken.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QVBoxLayout>

namespace Tallik::Privacy {

using TKL::AccessControl::AccessControlConfig;

AccessConfigPage::AccessConfigPage(TKD::UiContext& ctx, int64_t subscriptionId, std::optional<int64_t> personaId)
    : ViewPage(false), m_ctx(ctx), m_subscriptionId(subscriptionId), m_personaId(personaId)
{
    // Right after the current UI work, as the page opens.
    m_start = ctx.scheduler().after(0, [this] {
        m_start = 0;
        load();
    });
}

AccessConfigPage::~AccessConfigPage()
{
    stop();
}

void AccessConfigPage::stop()
{
    if (m_start) m_ctx.scheduler().cancel(m_start);
    m_start = 0;
    if (m_get) m_get->dispose();
    if (m_set) m_set->dispose();
    m_get.reset();
    m_set.reset();
}

void AccessConfigPage::onPageDispose()
{
    stop();
    ViewPage::onPageDispose();
}

bool AccessConfigPage::changed() const
{
    // False until a load has succeeded, so there is nothing to apply before that.
    return m_config && m_loaded && !m_config->equals(&*m_loaded);
}

void AccessConfigPage::loaded(std::optional<AccessControlConfig> config)
{
    m_config = config;
    // The copy to compare with has to be independent: if edits reached both, changed() would never
    // turn true.
    m_loaded = config ? std::optional(config->clone()) : std::nullopt;
    update();
}

void AccessConfigPage::run(std::shared_ptr<TKL::TallikServerRequest> request, bool store)
{
    TKD::UiContext& ctx = m_ctx;
    Widgets::TallikProgressDialog::show(ctx);
    (store ? m_set : m_get) = request;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    request->start(
        [weak, &ctx, store](TKL::TallikServerRequest& r) {
            // Hidden before the page is looked up, so the progress dialog goes even when the page
            // is already gone.
            Widgets::TallikProgressDialog::hide(ctx);
            const auto* config = std::any_cast<AccessControlConfig>(&r.result());
            // Taken out before dispose(), because config points into the request's result.
            std::optional<AccessControlConfig> got = config ? std::optional(*config) : std::nullopt;
            r.dispose();
            auto s = std::static_pointer_cast<AccessConfigPage>(weak.lock());
            if (!s) return;
            (store ? s->m_set : s->m_get).reset();
            // A load without a configuration still counts as loaded with nothing, which brings the
            // waiting view. A store without one leaves the edited copy as it is.
            if (got || !store) s->loaded(std::move(got));
            if (store) s->popPage();
        },
        [weak, &ctx, store](TKL::TallikServerRequest& r, const TKL::TSRError& error) {
            Widgets::TallikProgressDialog::hide(ctx);
            r.dispose();
            auto s = std::static_pointer_cast<AccessConfigPage>(weak.lock());
            if (!s) return;
            (store ? s->m_set : s->m_get).reset();
            // A failed load leaves nothing loaded and redraws; a failed store keeps the edits, and
            // the fields that hold them with their focus and cursor: only the title bar follows.
            if (!store) s->loaded(std::nullopt);
            Widgets::TallikWarningDialog::showError(ctx, "Error", error);
            if (store) s->updateTitle();
        });
}

void AccessConfigPage::load()
{
    TKD::UiContext& ctx = m_ctx;
    run(std::make_shared<TKL::AccessControl::TSRGetAccessControl>(
            ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(),
            m_subscriptionId, m_personaId),
        false);
}

void AccessConfigPage::apply()
{
    // m_set stays filled while a store is under way, so a second apply is ignored. Both outcomes
    // in run() clear it, which allows another try after an error.
    if (!m_config || m_set) return;
    TKD::UiContext& ctx = m_ctx;
    run(std::make_shared<TKL::AccessControl::TSRSetAccessControl>(
            ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, *m_config, ctx.tkd.apiURL(),
            m_subscriptionId, m_personaId),
        true);
}

void AccessConfigPage::onBack()
{
    if (m_loaded && m_config && m_config->equals(&*m_loaded)) return popPage();
    // The dialog may outlast the page, so its callback holds the page weakly.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    Widgets::TallikConfirmDialog::push(m_ctx, {"Changes will be lost", exitQuestion(), "No", "Yes", [weak] {
                                                   if (auto s = weak.lock()) s->popPage();
                                               }});
}

// Hands back three things: the column, the parentless body that the caller must place, and
// waiting. When waiting is true there is no configuration, so the caller must not read m_config to
// fill in fields.
QVBoxLayout* AccessConfigPage::bodyColumn(const QString& name, QWidget*& body, bool& waiting)
{
    body = new QWidget;
    body->setObjectName(name);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    waiting = !m_config;
    if (waiting) column->addWidget(Widgets::PrivacyUi::waiting());
    return column;
}

QWidget* AccessConfigPage::applyButton(QWidget* parent)
{
    // Decided when the button is built, so it has to be asked for again after an edit. Callers
    // must expect null.
    if (!changed()) return nullptr;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* apply = Widgets::Button::roundApply(m_ctx, [weak] {
        if (auto s = std::static_pointer_cast<AccessConfigPage>(weak.lock())) s->apply();
    });
    apply->setParent(parent);
    apply->setObjectName("privacy.apply");
    return apply;
}

} // namespace Tallik::Privacy
