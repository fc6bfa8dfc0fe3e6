#pragma once
// TKD::Zaz::Api::ZazAPICreditCardAdd: the page on which a card is added.
#include "TKD/Zaz/Api/ZazRequestWithStart.h"

namespace TKD::Zaz::Api {

class ZazAPICreditCardAdd : public ZazRequestWithStart {
public:
    static std::shared_ptr<ZazAPICreditCardAdd> create(UiContext& ctx) { return make<ZazAPICreditCardAdd>(ctx); }

    const QString& url() const { return m_url; }

protected:
    void onCompleted() override;

private:
    friend class ZazAPIRequest;
    explicit ZazAPICreditCardAdd(UiContext& ctx);

    QString m_url;
};

} // namespace TKD::Zaz::Api
