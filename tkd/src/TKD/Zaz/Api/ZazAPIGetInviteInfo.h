#pragma once
// TKD::Zaz::Api::ZazAPIGetInviteInfo: the invite info of a meeting room: join URL, access code and
// dial-in numbers. Shared by the screens through the cache (fromCache).
#include "TKD/RequestSeams.h"
#include "TKD/Zaz/Api/ZazAPIRequest.h"

#include <vector>

namespace TKD::Zaz::Api {

class ZazAPIGetInviteInfo : public ZazAPIRequest {
public:
    static constexpr int64_t kCacheSeconds = 1200;

    static std::shared_ptr<ZazAPIGetInviteInfo> create(UiContext& ctx) { return make<ZazAPIGetInviteInfo>(ctx); }
    // The cache entry of the invite info of host hostUID; inviteUID 0 stands for the host.
    static std::shared_ptr<ZazAPICacheEntry> fromCache(UiContext& ctx, uint64_t hostUID, uint64_t callId = 0,
                                                       const QString& hostNumber = QString(), uint64_t inviteUID = 0);
    static QString cacheKey(uint64_t hostUID, uint64_t callId, const QString& hostNumber, uint64_t inviteUID);
    // The US dial-in numbers of the window's first completed invite info.
    static const std::vector<PhoneNumberData>& selectedPhones(UiContext& ctx);

    void setParams(uint64_t hostUID, const QString& hostNumber, uint64_t callId);

    const QString& url() const { return m_url; }
    const QString& accessCode() const { return m_accessCode; }
    const std::vector<PhoneNumberData>& numbers() const { return m_numbers; }

protected:
    void onCompleted() override;

private:
    friend class ZazAPIRequest;
    explicit ZazAPIGetInviteInfo(UiContext& ctx);

    QString m_url;
    QString m_accessCode;
    std::vector<PhoneNumberData> m_numbers;
};

} // namespace TKD::Zaz::Api
