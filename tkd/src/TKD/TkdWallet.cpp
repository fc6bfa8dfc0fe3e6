/*
 * Keeps a local copy of the wallet and refreshes it through the loader. A change event sets a
 * pending flag, and fixUp turns that flag into a load unless one is already under way. The loading
 * flag stays set through failures and their retries until onLoaded stores the values and tells the
 * listeners. The completed-request methods adjust the local copy directly, without a load.
 */
#include "TKD/TkdWallet.h"

#include "TKD/UiContext.h"

#include <cstdlib>

namespace TKD {

TkdCreditCardInfo TkdCreditCardInfo::fromRecord(const tkd_zaz_CreditCardInfo& r)
{
    return TkdCreditCardInfo{Tkd::str(r.type), Tkd::str(r.name), Tkd::str(r.lastDigits)};
}

TkdWallet& TkdWallet::instance(UiContext& ctx)
{
    return ctx.single<TkdWallet>();
}

void TkdWallet::onWalletChangeEvent()
{
    m_changePending = true;
    fixUp();
}

void TkdWallet::fixUp()
{
    if (m_loading || !m_changePending) return;
    m_loading = true;
    startLoad();
}

void TkdWallet::startLoad()
{
    // Cleared before the request goes out, so a change reported during the load sets it again and
    // is not lost.
    m_changePending = false;
    // The callbacks may run after the wallet is gone; the token is checked before any member is
    // touched.
    TKD::Lifetime::Token alive = m_lifetime.token();
    Done done = [this, alive](const TkdWalletValues& values) {
        if (!alive.expired()) onLoaded(values);
    };
    Failed failed = [this, alive](int32_t type, int32_t code, const QString& message) {
        if (alive.expired()) return;
        m_ctx.log.error(
            QString("Fail load wallet %1 : %2 : %3. Retry in 30 seconds ...").arg(type).arg(code).arg(message));
        // Calls startLoad directly, because m_loading is still true and fixUp would return at
        // once.
        m_ctx.scheduler().after(kRetryMs, [this, alive] {
            if (!alive.expired()) startLoad();
        });
    };
    if (!m_loader) {
        // Takes the normal failure path, so a loader set later is picked up by the retry.
        failed(0, 0, "no wallet request");
        return;
    }
    m_loader(m_ctx, std::move(done), std::move(failed));
}

void TkdWallet::onLoaded(const TkdWalletValues& values)
{
    bool changed = false;
    if (values.balance != m_balance) m_balance = values.balance, changed = true;
    if (values.autoTopUpLimit != m_autoTopUpLimit) m_autoTopUpLimit = values.autoTopUpLimit, changed = true;
    if (values.autoTopUpAmount != m_autoTopUpAmount) m_autoTopUpAmount = values.autoTopUpAmount, changed = true;
    if (!(values.card == m_card)) m_card = values.card, changed = true;
    // The first load tells the listeners even if every value equals its default, since isLoaded
    // has changed.
    const bool first = !m_loaded;
    m_loaded = true;
    m_lastLoad = static_cast<int64_t>(m_ctx.main.appTime());
    m_loading = false;
    if (first || changed) {
        m_ctx.log.event("Wallet info updated");
        tellListeners();
    } else {
        m_ctx.log.event("Wallet info unchanged");
    }
    TKD::Lifetime::Token alive = m_lifetime.token();
    // fixUp turned away any change that came during the load; this call picks it up, and does
    // nothing when none is pending.
    m_ctx.scheduler().after(kReloadGapMs, [this, alive] {
        if (!alive.expired()) fixUp();
    });
}

void TkdWallet::tellListeners()
{
    m_listeners.tell();
}

std::shared_ptr<TkdWalletListener> TkdWallet::createListener(std::function<void()> fn)
{
    std::shared_ptr<TkdWalletListener> listener = m_listeners.create(std::move(fn));
    // A new listener also refreshes old data. It is registered first, so it hears of the result if
    // a value changed.
    if (m_loaded && !m_loading) {
        const int64_t age = static_cast<int64_t>(m_ctx.main.appTime()) - m_lastLoad;
        if (age > kStaleMs) {
            m_ctx.log.debug(QString("Wallet information to old %1, force update").arg(age));
            onWalletChangeEvent();
        }
    }
    return listener;
}

void TkdWallet::removeListener(const std::shared_ptr<TkdWalletListener>& listener)
{
    m_listeners.remove(listener);
}

QString TkdWallet::money2str(int64_t whole, int64_t cents)
{
    // Cents are padded to two digits: 3 and 5 give "3.05".
    return QString("%1.%2").arg(whole).arg(cents, 2, 10, QChar('0'));
}

QString TkdWallet::zazMoney2str(int64_t units)
{
    // One whole is 100,000 units and a cent 1,000; the rest is cut off, not rounded: 1,234,567
    // gives "12.34".
    return money2str(units / 100'000, std::llabs(units % 100'000) / 1'000);
}

QString TkdWallet::balanceAsString() const
{
    return zazMoney2str(m_balance < 0 ? 0 : m_balance);
}

QString TkdWallet::autoTopUpLimitStr() const
{
    return money2str(m_autoTopUpLimit / 100, std::abs(m_autoTopUpLimit % 100));
}

void TkdWallet::onTopUpRequestCompleted(int64_t cents)
{
    // Converts cents to balance units: 250 cents add 250,000, shown as 2.50.
    m_balance += cents * 1'000;
    tellListeners();
}

void TkdWallet::onSetAutoTopupRequestCompleted(int32_t amount)
{
    if (amount == m_autoTopUpAmount) return;
    m_autoTopUpAmount = amount;
    tellListeners();
}

void TkdWallet::onCreaditCardDelRequestCompleted()
{
    if (m_card.isEmpty()) return;
    m_card = TkdCreditCardInfo{};
    tellListeners();
}

} // namespace TKD
