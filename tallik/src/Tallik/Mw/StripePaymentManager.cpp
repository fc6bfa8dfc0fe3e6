/*
 * Asks the payment service for a refill page and opens its address in the browser. m_starting
 * spans the time from the request to its end, so a second call in between sends nothing and just
 * reports that no page was opened.
 */
#include "Tallik/Mw/StripePaymentManager.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/UiContext.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "TallikRest/Stripe/StripeApi.h"

namespace Tallik::Mw {

namespace {

// Only web pages are opened in the browser.
bool isWebAddress(const QString& url)
{
    return url.startsWith("https://", Qt::CaseInsensitive) || url.startsWith("http://", Qt::CaseInsensitive);
}

} // namespace

StripePaymentManager& StripePaymentManager::of(TKD::UiContext& ctx)
{
    return ctx.single<StripePaymentManager>();
}

void StripePaymentManager::stripeRefill(std::function<void()> onErrorShown, std::function<void()> onUrlLaunched,
                                        std::function<void()> onNotLaunched)
{
    if (m_starting) {
        if (onNotLaunched) onNotLaunched();
        return;
    }
    m_starting = true;
    const auto& identity = TKD::TkdAppConfig::of(m_ctx).identity;
    TallikRest::Stripe::StripeApi::shared(m_ctx)
        .refillWithStripe(TallikRest::AccessToken::fromAppConfig(m_ctx), identity.subscriptionId())
        ->then([this, onErrorShown, onUrlLaunched, onNotLaunched](const TallikRest::Stripe::StripeRefillResult* r,
                                                                  std::exception_ptr) {
            // Cleared before any callback runs, so a callback may start the next refill.
            m_starting = false;
            if (r && r->url && isWebAddress(*r->url)) {
                m_ctx.tkd.openUrl(*r->url);
                if (onUrlLaunched) onUrlLaunched();
                return;
            }
            // A fraud status counts only without a url. The caller then gets two calls,
            // onErrorShown first and onNotLaunched after it; a failed request or a non-web address
            // gives onNotLaunched alone.
            if (r && !r->url && r->fraudDetectedStatus) {
                Mw::MainWindowIPC::setFraudDetectedStatus(m_ctx, *r->fraudDetectedStatus);
                if (onErrorShown) onErrorShown();
            }
            if (onNotLaunched) onNotLaunched();
        });
}

} // namespace Tallik::Mw
