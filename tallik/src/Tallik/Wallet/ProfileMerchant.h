#pragma once
// Tallik::Wallet::ProfileMerchant: the merchant account page ("Wallet"): the bank tile with its
// status badge, leading to the payment account's dashboard when connected, else to "Connect your
// bank"; its context menu's Delete removes the bank at once. It follows WalletManager and stops the
// status poll when it goes. A new status while the tile shows rewrites its badge and its line in
// place, so a press or the pointer on the tile outlasts the poll. StripeConnection is the "Connect your bank" page: Continue opens the
// setup, starts the poll and returns here.
#include "Tallik/Utils/ViewPage.h"
#include "Tallik/Wallet/WalletManager.h"

#include <QLabel>
#include <QPointer>

namespace TKD {
class UiContext;
}

namespace Tallik::Wallet {

class ProfileMerchant : public Utils::ViewPage, public WalletPageStateListenerMixin {
public:
    explicit ProfileMerchant(TKD::UiContext& ctx);
    ~ProfileMerchant() override;

    QString title() const override { return "Wallet"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    bool refreshWidget() override;
    void onPageDispose() override;
    void onWalletPageStateChanged() override;

    // The badge of a status: "ACTIVE", "PROCESSING", "NEED INFO", or empty.
    static QString badgeText(const TKL::Stripe::TSRStripeBankStatus& status);
    void openTile();
    void deleteBank();

private:
    void leave();
    // The badge of status (none for a status without one).
    QWidget* badge(const TKL::Stripe::TSRStripeBankStatus& status);
    // Brings the shown tile to the store's status; false when the page is to be made anew (the
    // loading indicator shows, or the status went).
    bool followStatus();

    TKD::UiContext& m_ctx;
    bool m_observing = false;
    // The loading indicator is up: a change that still brings no status leaves it turning.
    bool m_showsLoading = false;
    // The shown tile's badge place and line, and the badge text they show.
    QPointer<QWidget> m_badgeSlot;
    QPointer<QLabel> m_hint;
    QString m_badgeShown;
};

class StripeConnection : public Utils::ViewPage {
public:
    explicit StripeConnection(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx) {}
    QString title() const override { return "Connect your bank"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void proceed();

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::Wallet
