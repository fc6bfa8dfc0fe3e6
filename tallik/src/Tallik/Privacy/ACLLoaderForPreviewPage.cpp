/*
 * Fetches an access configuration while a spinner shows, then swaps itself for the preview page
 * built from its summary. The constructor only schedules start(); the request's two callbacks then
 * either replace the page or show an error whose closing pops it. Both callbacks hold the page
 * weakly, and stop() ends whatever is still pending, whether the page is disposed or destroyed.
 */
#include "Tallik/Privacy/ACLLoaderForPreviewPage.h"

#include "TKD/UiContext.h"
#include "TKL/AccessControl/TSRGetAccessControl.h"
#include "TallikRest/AccessToken.h"
#include "Tallik/Privacy/ContactPreviewPage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QVBoxLayout>
#include <QWidget>

namespace Tallik::Privacy {

using TKL::AccessControl::AccessControlConfig;

ACLLoaderForPreviewPage::ACLLoaderForPreviewPage(TKD::UiContext& ctx, int64_t subscriptionId)
    : ViewPage(false), m_ctx(ctx), m_subscriptionId(subscriptionId)
{
    // Right after the current UI work, as the page opens.
    m_start = ctx.scheduler().after(0, [this] {
        m_start = 0;
        start();
    });
}

ACLLoaderForPreviewPage::~ACLLoaderForPreviewPage()
{
    stop();
}

// Runs on dispose and again in the destructor, so each handle is cleared once it has been dealt
// with.
void ACLLoaderForPreviewPage::stop()
{
    if (m_start) m_ctx.scheduler().cancel(m_start);
    m_start = 0;
    if (m_request) m_request->dispose();
    m_request.reset();
}

void ACLLoaderForPreviewPage::onPageDispose()
{
    stop();
    ViewPage::onPageDispose();
}

void ACLLoaderForPreviewPage::start()
{
    TKD::UiContext& ctx = m_ctx;
    m_request = std::make_shared<TKL::AccessControl::TSRGetAccessControl>(
        ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(), m_subscriptionId);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    const int64_t id = m_subscriptionId;
    m_request->start(
        [weak, &ctx, id](TKL::TallikServerRequest& r) {
            const auto* config = std::any_cast<AccessControlConfig>(&r.result());
            TKL::AccessControl::AccessControlSummary summary;
            // Copied before dispose(), since config points into the request's own result. A result
            // of another type leaves the summary default-constructed.
            if (config) summary = config->summary;
            r.dispose();
            auto s = std::static_pointer_cast<ACLLoaderForPreviewPage>(weak.lock());
            if (!s) return;
            s->m_request.reset();
            // The locked pointer keeps this page alive while it is being replaced. Without a
            // controller there is no place to give over.
            if (auto* c = s->controller())
                c->replacePage(s.get(), std::make_shared<ContactPreviewPage>(ctx, summary, id));
        },
        [weak, &ctx](TKL::TallikServerRequest& r, const TKL::TSRError& error) {
            r.dispose();
            auto s = std::static_pointer_cast<ACLLoaderForPreviewPage>(weak.lock());
            if (!s) return;
            s->m_request.reset();
            if (!s->controller()) return;
            Widgets::TallikWarningDialog::showError(ctx, "Error", error, [weak] {
                if (auto p = weak.lock()) p->popPage();
            });
        });
}

QWidget* ACLLoaderForPreviewPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    auto* spinner = new Widgets::Spinner(m_ctx, 75, 4, QColor::fromRgba(Widgets::KitColors::accent));
    spinner->setObjectName("privacy.preview.loading");
    v->addWidget(spinner, 0, Qt::AlignCenter);
    return w;
}

} // namespace Tallik::Privacy
