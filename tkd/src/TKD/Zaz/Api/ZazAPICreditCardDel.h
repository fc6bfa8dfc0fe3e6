#pragma once
// TKD::Zaz::Api::ZazAPICreditCardDel: removes the stored card.
#include "TKD/Zaz/Api/ZazRequestWithStart.h"

namespace TKD::Zaz::Api {

class ZazAPICreditCardDel : public ZazRequestWithStart {
public:
    static std::shared_ptr<ZazAPICreditCardDel> create(UiContext& ctx) { return make<ZazAPICreditCardDel>(ctx); }

protected:
    void onCompleted() override;

private:
    friend class ZazAPIRequest;
    explicit ZazAPICreditCardDel(UiContext& ctx);
};

} // namespace TKD::Zaz::Api
