#pragma once
// Tallik::Wallet::CreditCardWidget: the tile of the stored payment card, 68 high on a white card
// with a soft shadow: the brand's logo (an empty space of its size for other brands), the card's
// name on one line, faded at the end, and "**** **** **** " with the last digits. Given a menu, a
// "more" icon opens it under itself and a secondary click anywhere on the tile opens it at the
// pointer.
#include "TKD/TkdWallet.h"
#include "Tallik/Widgets/Overlay/CMItem.h"

#include <functional>
#include <vector>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Wallet {

class CreditCardWidget {
public:
    static constexpr int kHeight = 68;
    using Menu = std::function<std::vector<Widgets::CMItem>()>;

    // Named "wallet.cardTile"; its icon "wallet.cardTile.more".
    static QWidget* build(TKD::UiContext& ctx, const TKD::TkdCreditCardInfo& card, Menu menu = {},
                          QWidget* parent = nullptr);
};

} // namespace Tallik::Wallet
