#pragma once
// TKD::Zaz::Api::ZazAPIWalletSetAutoTopUp: sets the automatic top-up amount (cents).
#include "TKD/Zaz/Api/ZazRequestWithStart.h"

namespace TKD::Zaz::Api {

class ZazAPIWalletSetAutoTopUp : public ZazRequestWithStart {
public:
    static std::shared_ptr<ZazAPIWalletSetAutoTopUp> create(UiContext& ctx, uint64_t amount)
    {
        return make<ZazAPIWalletSetAutoTopUp>(ctx, amount);
    }

    uint64_t amount() const { return m_amount; }

protected:
    void onCompleted() override;

private:
    friend class ZazAPIRequest;
    ZazAPIWalletSetAutoTopUp(UiContext& ctx, uint64_t amount);

    uint64_t m_amount;
};

} // namespace TKD::Zaz::Api
