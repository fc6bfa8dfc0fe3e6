#include "Tallik/Wallet/WalletManager.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKL/Stripe/TSRStripeRequests.h"
#include "TallikRest/AccessToken.h"
#include "Tallik/Utils/StripeStatusManager.h"
#include "Tallik/Wallet/ServicePageOpener.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <algorithm>

namespace Tallik::Wallet {

WalletManager::WalletManager(TKD::UiContext& ctx) : m_ctx(ctx)
{
    Utils::StripeStatusManager::of(ctx).addObserver(this);
}

WalletManager::~WalletManager()
{
    _stopStatusUpdate();
}

WalletManager& WalletManager::shared(TKD::UiContext& ctx)
{
    return ctx.single<WalletManager>();
}

void WalletManager::removeObserver(WalletPageStateListenerMixin* observer)
{
    std::erase(m_observers, observer);
}

int64_t WalletManager::mainPersonaId() const
{
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    if (!client || client->personas().empty() || !client->personas().front()) return 0;
    return int64_t(client->personas().front()->uid());
}

void WalletManager::notify()
{
    const auto observers = m_observers;
    for (auto* o : observers)
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end()) o->onWalletPageStateChanged();
}

void WalletManager::fetchStripeStatus()
{
    const auto status = Utils::StripeStatusManager::of(m_ctx).statusForSubId(mainPersonaId());
    if (m_status && status && m_status->equals(&*status)) return;
    if (status && status->isChargesAllowed()) _stopStatusUpdate();
    m_status = status;
    notify();
}

void WalletManager::onStripeStatusUpdated(int64_t subscriptionId)
{
    if (subscriptionId != mainPersonaId()) return;
    const auto status = Utils::StripeStatusManager::of(m_ctx).statusForSubId(subscriptionId);
    if (!status) return;
    if (m_status && m_status->equals(&*status)) return;
    if (status->isChargesAllowed()) _stopStatusUpdate();
    m_status = status;
    notify();
}

void WalletManager::_stopStatusUpdate()
{
    if (m_poll) m_ctx.scheduler().cancel(m_poll);
    m_poll = 0;
}

void WalletManager::accountPage(const QString& failure, std::function<void(const QString&)> onUrl,
                                std::function<void()> onDone)
{
    TKD::UiContext& ctx = m_ctx;
    Widgets::TallikProgressDialog::show(ctx);
    auto request = std::make_shared<TKL::Stripe::TSRStripeGetAccountUrl>(
        ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL());
    request->start(
        [&ctx, onUrl, onDone](TKL::TallikServerRequest& r) {
            Widgets::TallikProgressDialog::hide(ctx);
            const auto* url = std::any_cast<QString>(&r.result());
            const QString page = url ? *url : QString();
            r.dispose();
            if (!page.isEmpty()) onUrl(page);
            if (onDone) onDone();
        },
        [&ctx, failure, onDone](TKL::TallikServerRequest& r, const TKL::TSRError& error) {
            Widgets::TallikProgressDialog::hide(ctx);
            r.dispose();
            Widgets::TallikWarningDialog::showError(ctx, failure, error);
            if (onDone) onDone();
        });
}

void WalletManager::openStripeDashboard()
{
    TKD::UiContext& ctx = m_ctx;
    accountPage(
        "Failed to access dashboard", [&ctx](const QString& url) { ServicePageOpener::open(ctx, url, "dashboard"); },
        nullptr);
}

void WalletManager::completeStripeSignup(std::function<void()> onDone)
{
    TKD::UiContext& ctx = m_ctx;
    accountPage(
        "Failed to connect",
        [this, &ctx](const QString& url) {
            _stopStatusUpdate();
            m_poll = m_ctx.scheduler().every(kStatusUpdateTimeoutMs, [this] { fetchStripeStatus(); });
            ServicePageOpener::open(ctx, url, "onboarding");
        },
        std::move(onDone));
}

} // namespace Tallik::Wallet
