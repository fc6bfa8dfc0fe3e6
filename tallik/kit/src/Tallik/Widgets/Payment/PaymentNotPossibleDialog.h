#pragma once
// Tallik::Widgets::PaymentNotPossibleDialog: tells a payer that a payment failed because of the
// recipient's bank and offers "Contact user". The window remembers the one shown; a second show
// replaces it. Its close button and "Contact user" both close it; only "Contact user" runs the
// callback. GUI thread only.
#include <QPointer>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class PaymentNotPossibleDialog : public QWidget {
public:
    PaymentNotPossibleDialog(TKD::UiContext& ctx, std::function<void()> onContact);

    static PaymentNotPossibleDialog* show(TKD::UiContext& ctx, std::function<void()> onContact);
    // Closes the remembered dialog, if still shown, and forgets it.
    static void hide(TKD::UiContext& ctx);
    // The remembered dialog, or null.
    static PaymentNotPossibleDialog* shown(TKD::UiContext& ctx);

    QWidget* contactButton() const { return m_contact; }
    QWidget* closeButton() const { return m_close; }

private:
    struct Shown {
        explicit Shown(TKD::UiContext&) {}
        QPointer<PaymentNotPossibleDialog> dialog;
    };
    void contactUser();

    TKD::UiContext& m_ctx;
    std::function<void()> m_onContact;
    QWidget* m_contact = nullptr;
    QWidget* m_close = nullptr;
};

} // namespace Tallik::Widgets
