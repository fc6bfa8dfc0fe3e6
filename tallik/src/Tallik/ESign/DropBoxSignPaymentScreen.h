#pragma once
// Tallik::ESign::DropBoxSignPaymentScreen: the dialog "Dropbox Sign" that asks how a new signature
// request is paid: pay as you go from the wallet (99¢; a balance under that opens the wallet top-up
// in the browser and waits, asking every 5 s, until the balance is above it) or the user's own
// linked e-signature account ("Connect account" opens its sign-in and asks again afterwards; a
// right click offers "Unlink account"). Model notices and the user's steps update the shown
// controls in place (the radio marks, the account's state line, the wait line, Continue made again
// only when it turns on or off), so a press or the pointer over a card or Continue outlasts them.
// Thread: UI thread.
#include "TKD/TkdSubscriptionList.h"
#include "TKD/Scheduler.h"
#include "TKL/Dropbox/DropBoxUtilObserver.h"
#include "TKL/DropboxSign/DropBoxSignPayment.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace Tallik::Widgets {
class RadioBox;
}

namespace TKD {
class UiContext;
}

namespace Tallik::ESign {

class DropBoxSignPaymentScreen : public QWidget, public TKL::Dropbox::DropBoxUtilObserver {
public:
    using Payment = TKL::DropboxSign::DropBoxSignPayment;
    using Callback = std::function<void(Payment)>;
    static constexpr int64_t kPrice = 99'000; // 0.99 in the wallet's units
    static constexpr int kBalanceWaitMs = 5000;

    // Does nothing while one is shown.
    static void request(TKD::UiContext& ctx, Callback callback);
    static DropBoxSignPaymentScreen* current(TKD::UiContext& ctx);
    // Closes without calling back.
    static void close(TKD::UiContext& ctx);

    DropBoxSignPaymentScreen(TKD::UiContext& ctx, Callback callback);
    ~DropBoxSignPaymentScreen() override;

    Payment payment() const { return m_payment; }
    bool waiting() const { return m_wait.has_value(); }
    bool canContinue() const;
    // The taps of the two options (ignored while the balance wait runs).
    void choosePayAsYouGo();
    void tapAccount();
    void unlinkAccount();
    void continueAction();
    void returnSelected(Payment payment);
    // Ends the balance wait and the observers; the overlay's removal calls it.
    void stop();

    void onDropBoxSignState() override;
    void onDropBoxSignAccountError(const TKL::TSRError& e) override;

private:
    void loadAccount();
    // Builds the controls once; refresh() brings them up to date.
    void build();
    void refresh();
    void refreshAccountState();
    void refreshContinue();
    void checkBalance();
    QWidget* payAsYouGoElement();
    QWidget* accountElement();

    TKD::UiContext& m_ctx;
    Callback m_callback;
    Payment m_payment = Payment::none;
    std::optional<TKD::Scheduler::Id> m_wait;
    bool m_observing = false;
    std::shared_ptr<TKD::TkdSubscriptionListener> m_listener;
    QVBoxLayout* m_column = nullptr;
    Widgets::RadioBox* m_payRadio = nullptr;
    Widgets::RadioBox* m_accountRadio = nullptr;
    QVBoxLayout* m_accountBody = nullptr;
    QWidget* m_accountState = nullptr;
    QString m_accountStateKey; // what m_accountState shows
    QWidget* m_waitRow = nullptr;
    QVBoxLayout* m_continueSlot = nullptr;
    std::optional<bool> m_continueShown; // whether the Continue shown is the enabled one
};

} // namespace Tallik::ESign
