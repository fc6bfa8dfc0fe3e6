#pragma once
// TKD::Zaz::Api::ZazAPILookupUser: the user behind a meeting access code.
#include "TKD/Zaz/Api/ZazAPIRequest.h"

namespace TKD::Zaz::Api {

class ZazAPILookupUser : public ZazAPIRequest {
public:
    static std::shared_ptr<ZazAPILookupUser> create(UiContext& ctx) { return make<ZazAPILookupUser>(ctx); }

    void start(const QString& accessCode, Completed onCompleted, Failed onFailed);

    uint64_t userId() const { return m_userId; }
    uint64_t secondId() const { return m_secondId; }
    int32_t status() const { return m_status; }

protected:
    void onCompleted() override;

private:
    friend class ZazAPIRequest;
    explicit ZazAPILookupUser(UiContext& ctx);

    uint64_t m_userId = 0;
    uint64_t m_secondId = 0;
    int32_t m_status = 0;
};

} // namespace TKD::Zaz::Api
