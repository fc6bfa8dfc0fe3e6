#pragma once
// Tallik::Wallet::ProfileWallet: the "Wallet" page: the balance, the top-up amounts, and the
// payment card (add or manage it on the service's card page, or delete it at once). A top-up
// without a card opens the service's checkout page; the balance follows the wallet model when
// the service reports the payment. Service pages open through ServicePageOpener. Requests run in
// the window's WalletRequests, so an answer after the page went finds no page and only logs.
#include "TKD/Scheduler.h"
#include "TKD/TkdWallet.h"
#include "Tallik/Utils/PageWithMenu.h"

#include <QLabel>
#include <QPointer>

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz::Api {
class ZazAPIRequest;
}

namespace Tallik::Wallet {

class ProfileWallet : public Utils::PageWithMenu {
public:
    static constexpr int kAmounts[] = {5, 10, 20, 30};

    explicit ProfileWallet(TKD::UiContext& ctx);
    ~ProfileWallet() override;

    QString title() const override { return "Wallet"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // A wallet change on the shown page: the amount, the card and the Auto button follow in place.
    bool refreshWidget() override;
    QWidget* rightButton(QWidget* parent) override;
    // The menu's one entry: "Merchant account", which opens the merchant page.
    QWidget* buildMenu() override;
    void onPageRemoved() override;
    void openMerchant();

    // The shown top-up text of a whole-dollar amount: "$20.00".
    static QString amountText(int dollars) { return "$" + QString::number(dollars) + ".00"; }
    void _startTopUpRequest(int dollars);
    void _startCCAddRequest();
    // The card request is over: none is pending and the open wallet page redraws.
    static void _onCCRequestFinished(TKD::UiContext& ctx);
    // The card request deletes the card at once, without a question.
    void _removeCreditCard();
    bool topUpPending() const;
    bool cardPending() const;
    // A page request started or ended: the wait layers over the top-up row (while a top-up runs)
    // and over the content (while a card request runs) come and go in place.
    void requestsChanged();
    // The balance text now: a change counts to the new balance in kSteps steps kStepMs apart; each
    // step rewrites the shown amount, the rest of the page stays as it is.
    QString balanceText();
    static constexpr int kSteps = 30;
    static constexpr int kStepMs = 30;

private:
    // What the Auto button shows: the whole-dollar amount, whether it is on, whether a card is there.
    struct AutoShape {
        int dollars = 0;
        bool on = false;
        bool hasCard = false;
        bool operator==(const AutoShape&) const = default;
    };
    AutoShape autoNow() const;
    // A wallet change: the amount is rewritten (and starts its count); a new card makes only the
    // card's part anew and a new automatic top-up only the Auto button, so the rest of the page,
    // and a press or the pointer on it, stays. False while the page shows no widget.
    bool followWallet();
    void onWalletChanged();
    void leave();
    QWidget* topUpRow();
    QWidget* autoButton();
    QWidget* cardSection();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdWalletListener> m_listener;
    int64_t m_shownBalance = 0;
    int m_stepsLeft = 0;
    TKD::Scheduler::Id m_animation = 0;
    QPointer<QLabel> m_balance;
    // The shown content and top-up row, and the wait layers over them.
    QPointer<QWidget> m_body, m_topUpRow, m_topUpVeil, m_bodyVeil;
    // The shown card part and Auto button, and what they were made for.
    QPointer<QWidget> m_card, m_auto;
    TKD::TkdCreditCardInfo m_builtCard;
    AutoShape m_builtAuto;
};

} // namespace Tallik::Wallet
