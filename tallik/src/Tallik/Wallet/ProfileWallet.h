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
    QWidget* rightButton(QWidget* parent) override;
    // The menu's one entry: "Merchant account", which opens the merchant page.
    QWidget* buildMenu() override;
    void onPageRemoved() override;
    void openMerchant();

    // The shown top-up text of a whole-dollar amount: "$20.00".
    static QString amountText(int dollars) { return "$" + QString::number(dollars) + ".00"; }
    void _startTopUpRequest(int dollars);
    void _startCCAddRequest();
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
    // What the page shows of the wallet besides the balance: the card and the automatic top-up.
    struct Shape {
        TKD::TkdCreditCardInfo card;
        int32_t autoAmount = 0;
        int32_t autoLimit = 0;
        bool operator==(const Shape&) const = default;
    };
    Shape shapeNow() const;
    // A wallet change: a new balance alone rewrites the amount (and starts its count); anything
    // else redraws the page.
    void onWalletChanged();
    void leave();
    QWidget* topUpRow();
    QWidget* cardSection();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdWalletListener> m_listener;
    int64_t m_shownBalance = 0;
    int m_stepsLeft = 0;
    TKD::Scheduler::Id m_animation = 0;
    QPointer<QLabel> m_balance;
    // The shown content and top-up row, and the wait layers over them.
    QPointer<QWidget> m_body, m_topUpRow, m_topUpVeil, m_bodyVeil;
    Shape m_builtShape;
};

} // namespace Tallik::Wallet
