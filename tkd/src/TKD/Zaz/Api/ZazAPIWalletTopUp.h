#pragma once
// TKD::Zaz::Api::ZazAPIWalletTopUp: tops the wallet up by an amount (cents), charged to the stored
// card or, without it, through a payment page.
#include "TKD/Zaz/Api/ZazRequestWithStart.h"

namespace TKD::Zaz::Api {

class ZazAPIWalletTopUp : public ZazRequestWithStart {
public:
    static std::shared_ptr<ZazAPIWalletTopUp> create(UiContext& ctx, uint64_t amount, bool storedCard)
    {
        return make<ZazAPIWalletTopUp>(ctx, amount, storedCard);
    }

    uint64_t amount() const { return m_amount; }
    bool storedCard() const { return m_storedCard; }
    // The payment page (without the stored card).
    const QString& paymentUrl() const { return m_paymentUrl; }

protected:
    void onCompleted() override;

private:
    friend class ZazAPIRequest;
    ZazAPIWalletTopUp(UiContext& ctx, uint64_t amount, bool storedCard);

    uint64_t m_amount;
    bool m_storedCard;
    QString m_paymentUrl;
};

} // namespace TKD::Zaz::Api
