#pragma once
// Tallik::Wallet::ConnectBankDialog: the dialog that shows what a connected bank allows ("Withdraw
// money": a three-page carousel turning every 15 s) and then leads to the payment account's setup
// ("Connect your bank": Continue opens the dashboard page and closes). The close button ends it from
// either view; the caller's action runs once whenever the dialog goes. GUI thread only.
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::Wallet {

enum class ConnectBankDialogView { withdrawMoneyView, connectYourBankView };

// "ConnectBankDialogView." followed by the view's name.
QString toString(ConnectBankDialogView view);

class ConnectBankDialog : public QWidget {
public:
    static constexpr int kPageIntervalMs = 15000;

    ConnectBankDialog(TKD::UiContext& ctx);
    // Shows a new dialog as the window's dialog (closing any other first); onDispose runs when it goes.
    static ConnectBankDialog* show(TKD::UiContext& ctx, std::function<void()> onDispose);

    ConnectBankDialogView view() const { return m_view; }
    void _goToView(ConnectBankDialogView view);
    // The current view's Continue.
    void proceed();

    QWidget* closeButton() const { return m_close; }
    QWidget* continueButton() const { return m_continue; }

private:
    void rebuild();
    QWidget* _buildWithdrawMoney();
    QWidget* _buildConnectYourBank();
    QWidget* _buildPage(int index);

    TKD::UiContext& m_ctx;
    ConnectBankDialogView m_view = ConnectBankDialogView::withdrawMoneyView;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_frame = nullptr;
    QWidget* m_close = nullptr;
    QWidget* m_continue = nullptr;
};

} // namespace Tallik::Wallet
