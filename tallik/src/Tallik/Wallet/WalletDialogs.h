#pragma once
// Tallik::Wallet::WalletTopUpDialog and WalletAutoTopUpDialog: the wallet's two dialogs over the
// stored card, in the kit's dialog frame (600 wide, title centred, close button). "Top up balance"
// pays a fixed amount with the card ("Pay now $N"); "Auto top-up balance" sets the amount charged
// whenever the balance falls below the limit, or switches it off. Each runs one request at a time,
// closes on success and stays open on failure; a dialog that goes while its request runs destroys
// it, so nothing comes later. Amounts are whole dollars on screen and cents to the service.
#include "Tallik/Wallet/TopUpButtons.h"
#include "Tallik/Wallet/WaitVeil.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz::Api {
class ZazAPIRequest;
}

namespace Tallik::Widgets {
class DialogWidget;
class TallikSwitch;
}

namespace Tallik::Wallet {

class WalletTopUpDialog : public QWidget {
public:
    WalletTopUpDialog(TKD::UiContext& ctx, int dollars);
    ~WalletTopUpDialog() override;
    static WalletTopUpDialog* show(TKD::UiContext& ctx, int dollars);

    int dollars() const { return m_dollars; }
    bool pending() const { return m_request != nullptr; }
    void _payNow();
    // The wait layer covers the dialog.
    bool waiting() const { return m_veil.shown(); }

    Widgets::DialogWidget* frame() const { return m_frame; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void rebuild();

    TKD::UiContext& m_ctx;
    Widgets::DialogWidget* m_frame = nullptr;
    WaitVeil m_veil;
    int m_dollars;
    std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest> m_request;
    QVBoxLayout* m_layout;
};

class WalletAutoTopUpDialog : public QWidget {
public:
    explicit WalletAutoTopUpDialog(TKD::UiContext& ctx);
    ~WalletAutoTopUpDialog() override;
    static WalletAutoTopUpDialog* show(TKD::UiContext& ctx);

    // The wallet's amount in whole dollars, half up.
    static int wholeDollars(int64_t cents) { return int((cents + 50) / 100); }
    bool switchOn() const { return m_switchOn; }
    int selected() const { return m_selected; }
    bool canEnable() const;
    void setSwitch(bool on);
    void select(int dollars);
    void _setNewAutoTopup();
    // The wait layer covers the dialog.
    bool waiting() const { return m_veil.shown(); }

    Widgets::DialogWidget* frame() const { return m_frame; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void _initAvalues();
    // What an amount button shows: disabled while the switch is off, else highlighted when chosen.
    TopUpButtons::Box::Style amountStyle(int dollars) const;
    // Brings the dialog up to date in place.
    void rebuild();

    TKD::UiContext& m_ctx;
    Widgets::DialogWidget* m_frame = nullptr;
    WaitVeil m_veil;
    bool m_switchOn = false;
    int m_selected = 10;
    std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest> m_request;
    QVBoxLayout* m_layout;
    QLabel* m_limitText = nullptr;
    Widgets::TallikSwitch* m_switch = nullptr;
    std::vector<TopUpButtons::Box*> m_amounts;
    QWidget* m_enableHolder = nullptr;
    // What the enable button was made with: its text and whether it is enabled.
    std::optional<std::pair<QString, bool>> m_enableShows;
};

} // namespace Tallik::Wallet
