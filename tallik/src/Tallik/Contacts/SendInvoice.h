#pragma once
// Tallik::Contacts::SendInvoice: "Request money": an amount from 1.00 to 100.00 (typing is capped at
// 100.00), a comment, and "Send", which closes the dialog and hands both to the caller. One dialog
// at a time per window.
#include "TKL/Payment/CurrencyInputFormatter.h"

#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}
namespace Tallik::Widgets {
class AmountLineEdit;
}
class QLabel;
class QPlainTextEdit;
class QShowEvent;

namespace Tallik::Contacts {

class SendInvoice : public QWidget {
public:
    static constexpr int kSize = 600;
    static constexpr int64_t kMin = 100, kMax = 10000;
    using OnPay = std::function<void(int64_t cents, const QString& comment)>;

    SendInvoice(TKD::UiContext& ctx, OnPay onPay, QWidget* parent = nullptr);
    static SendInvoice* show(TKD::UiContext& ctx, OnPay onPay);
    static void hide(TKD::UiContext& ctx);

    // The message under the field for an amount: empty when the limits row shows instead.
    static QString limitMessage(int64_t cents, const TKL::Payment::CurrencyInputFormatter& f);
    int64_t amount() const;
    bool canPay() const { return amount() >= kMin && amount() <= kMax; }
    void pay();
    Widgets::AmountLineEdit* amountField() const { return m_amount; }
    QWidget* sendButton() const { return m_send; }
    QLabel* message() const { return m_message; }
    QWidget* limitsRow() const { return m_limits; }
    QPlainTextEdit* comment() const { return m_comment; }

protected:
    // The amount takes the focus when the dialog opens.
    void showEvent(QShowEvent* e) override;

private:
    void refresh();

    TKD::UiContext& m_ctx;
    OnPay m_onPay;
    TKL::Payment::CurrencyInputFormatter m_formatter{kMax};
    Widgets::AmountLineEdit* m_amount = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_limits = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    bool m_focused = false;
    QWidget* m_send = nullptr;
    QWidget* m_inactive = nullptr;
};

} // namespace Tallik::Contacts
