#pragma once
// Tallik::Chat::ChatInvoiceNotPaidPopup: tells the sender of a payment request that it is not paid
// yet: a "Payment request" dialog with the unpaid picture and two texts, closed by its close button.
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

class ChatInvoiceNotPaidPopup {
public:
    static constexpr int kWidth = 700;
    static constexpr int kHeight = 520;

    static void show(TKD::UiContext& ctx);
    static QWidget* build(TKD::UiContext& ctx);

private:
    static QWidget* _buildMainContent(TKD::UiContext& ctx);
};

} // namespace Tallik::Chat
