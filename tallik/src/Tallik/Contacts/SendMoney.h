#pragma once
// Tallik::Contacts::SendMoney: the "Send money" dialog of a pay-me card: a fixed amount, or an
// amount between the card's minimum and maximum (with - and + a unit at a time), a comment, and
// "Send money", which asks the service for a checkout and opens its https page in the browser.
// One dialog at a time per window.
#include "TKL/Payment/CurrencyInputFormatter.h"
#include "TKL/Payment/PaymentData.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace Tallik::Widgets {
class AmountLineEdit;
}
class QPlainTextEdit;
class QShowEvent;
class QLabel;

namespace Tallik::Contacts {

class SendMoney : public QWidget {
public:
    static constexpr int kSize = 600;

    SendMoney(TKD::UiContext& ctx, std::optional<QString> description, QString label, TKL::Payment::PaymentData data,
              int64_t receiverId, uint64_t payerId, QWidget* parent = nullptr);
    ~SendMoney() override;

    static SendMoney* show(TKD::UiContext& ctx, std::optional<QString> description, const QString& label,
                           TKL::Payment::PaymentData data, int64_t receiverId, uint64_t payerId);
    static void hide(TKD::UiContext& ctx);
    static SendMoney* shown(TKD::UiContext& ctx);

    // Digits of a shown amount as cents (0 for none).
    static int64_t centsOf(const QString& text);
    // The description, then " Note: " and the comment when there is one.
    static QString composedDescription(const std::optional<QString>& description, const QString& comment);

    int64_t amount() const;
    bool canSendMoney() const;
    void minus();
    void plus();
    void sendMoney();
    void setComment(const QString& text);
    Widgets::AmountLineEdit* amountField() const { return m_amount; }
    QWidget* sendButton() const { return m_send; }
    QLabel* limits() const { return m_limits; }

protected:
    // The amount takes the focus when the dialog opens.
    void showEvent(QShowEvent* e) override;

private:
    void refresh();
    void setAmount(int64_t cents);
    bool variable() const { return m_data.type == TKL::Payment::PaymentData::kVariable; }

    TKD::UiContext& m_ctx;
    std::optional<QString> m_description;
    QString m_label;
    TKL::Payment::PaymentData m_data;
    int64_t m_receiver;
    uint64_t m_payer;
    TKL::Payment::CurrencyInputFormatter m_formatter;
    Widgets::AmountLineEdit* m_amount = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    bool m_focused = false;
    QLabel* m_limits = nullptr;
    QWidget* m_send = nullptr;
};

} // namespace Tallik::Contacts
