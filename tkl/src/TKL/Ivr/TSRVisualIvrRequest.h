#pragma once
// TKL::Ivr::TSRVisualIvrRequest: the base of the requests to a running call's visual call flow:
// the call endpoint at the root of the service's host, JSON bodies. Made with std::make_shared;
// its UI thread only.
#include "TKL/TallikWsServerRequest.h"

namespace TKL::Ivr {

class TSRVisualIvrRequest : public TallikWsServerRequest {
public:
    // baseUrl: the service host's root (VisualIvr::hostBase); body: none for GET.
    TSRVisualIvrRequest(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                        const QString& callId, std::optional<TallikRest::Json> body);

protected:
    // A call id that is not all digits ends the request before anything is sent.
    std::optional<TSRError> prepareExchange(TallikRest::HttpRequest& request) override;

private:
    bool m_validCallId;
};

} // namespace TKL::Ivr
