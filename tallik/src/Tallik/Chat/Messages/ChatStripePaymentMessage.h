#pragma once
// Tallik::Chat::Messages::ChatStripePaymentMessage: the item of a payment (a tile with the amount)
// or an invoice (a bubble with the amount chip, its state and a link), outside sender groups and
// without a context menu. A payment whose sender is neither its payer nor the assistant shows the
// message's plain text (any member could post a payment's metadata). Keeps no state: the body is
// made from the message each time the row is built.
#include "Tallik/Chat/Messages/UIMessage.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QString>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {
struct ZazStripeInvoiceInfo;
struct ZazStripePaymentInfo;
}

namespace Tallik::Chat::Messages {

class MsgHoverBtn;

class ChatStripePaymentMessage : public UIMessage {
public:
    static constexpr QRgb kOwnTile = Widgets::KitColors::selectionBlue;
    static constexpr QRgb kPeerTile = Widgets::KitColors::green;
    static constexpr double kTileSize = 124;

    using UIMessage::UIMessage;

    std::unique_ptr<Elements::Element> createWidget() override;

    // "$12" for 1200 cents, "$12.50" for 1250, "$0.05" for 5; no thousands separator.
    static QString _formatCurrency(int64_t cents);
    // Whether the tile of a payment may say "You sent"/"You received": its sender is the payer or
    // the assistant (user 0).
    bool isTrustedPayment(const TKD::Zaz::ZazStripePaymentInfo& info) const;
    // The user's own payment (its payer) or invoice (its sender) by the main persona's user id;
    // drawn on the right.
    bool isOwnPayment() const;
    // The invoice link's text for the state.
    static QString invoiceLinkText(bool own, bool paid);
    // What a tap on the invoice link does: the payment page of an unpaid received invoice (through
    // the service's checkout), the unpaid popup of an own one, the receipt of a paid one.
    static void onInvoiceLink(TKD::UiContext& ctx, const MessagePtr& invoice,
                              const TKD::Zaz::ZazStripeInvoiceInfo& info, bool own);
    // The hover buttons of the last build (null in search results and before a build).
    MsgHoverBtn* hoverButtons() const { return cachedWidget ? m_hover : nullptr; }

private:
    std::unique_ptr<Elements::Element> _buildPayment(const TKD::Zaz::ZazStripePaymentInfo& info);
    std::unique_ptr<Elements::Element> _buildInvoice(const TKD::Zaz::ZazStripeInvoiceInfo& info);
    std::unique_ptr<Elements::Element> _buildTile(bool own, int64_t amount) const;
    std::unique_ptr<Elements::Element> _buildChip(bool own, bool paid, int64_t amount) const;
    std::unique_ptr<Elements::Element> _plainText(const QString& text, bool own) const;
    std::unique_ptr<Elements::Element> _aligned(std::unique_ptr<Elements::Element> body, bool own) const;

    MsgHoverBtn* m_hover = nullptr;
};

} // namespace Tallik::Chat::Messages
