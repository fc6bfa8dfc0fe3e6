#pragma once
// TKD::Rest::TkdRESTGetAuthChannels: the sign-in channels of a country.
#include "TKD/Rest/TkdAuthChannelInfo.h"
#include "TKD/Rest/TkdRESTRequest.h"

namespace TKD::Rest {

class TkdRESTGetAuthChannels : public TkdRESTRequest {
public:
    using GotChannels = std::function<void(TkdRESTRequest&, const TkdAuthChannelInfo&)>;

    static std::shared_ptr<TkdRESTGetAuthChannels> create(UiContext& ctx) { return make<TkdRESTGetAuthChannels>(ctx); }

    void start(const QString& countryCode, Failed onFailed, GotChannels onCompleted);

    const TkdAuthChannelInfo& info() const { return m_info; }

protected:
    void onCompleted() override;

private:
    friend class TkdRESTRequest;
    explicit TkdRESTGetAuthChannels(UiContext& ctx);

    TkdAuthChannelInfo m_info;
};

} // namespace TKD::Rest
