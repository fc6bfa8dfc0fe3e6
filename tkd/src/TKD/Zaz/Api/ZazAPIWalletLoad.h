#pragma once
// TKD::Zaz::Api::ZazAPIWalletLoad: the wallet state and the stored card.
#include "TKD/RequestSeams.h"
#include "TKD/Zaz/Api/ZazRequestWithStart.h"

namespace TKD::Zaz::Api {

class ZazAPIWalletLoad : public ZazRequestWithStart {
public:
    static std::shared_ptr<ZazAPIWalletLoad> create(UiContext& ctx) { return make<ZazAPIWalletLoad>(ctx); }

    // The wallet state's three numbers in record order.
    int64_t balance() const { return m_balance; }
    int32_t value1() const { return m_value1; }
    int32_t autoTopUpAmount() const { return m_autoTopUpAmount; }
    const CreditCardData& card() const { return m_card; }

protected:
    void onCompleted() override;

private:
    friend class ZazAPIRequest;
    explicit ZazAPIWalletLoad(UiContext& ctx);

    int64_t m_balance = 0;
    int32_t m_value1 = 0;
    int32_t m_autoTopUpAmount = 0;
    CreditCardData m_card;
};

} // namespace TKD::Zaz::Api
