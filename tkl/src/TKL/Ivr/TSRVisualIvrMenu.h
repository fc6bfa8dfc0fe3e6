#pragma once
// TKL::Ivr::TSRVisualIvrMenu: reads the current step of a running call's visual call flow; result:
// IvrResponse, also kept as the window's last menu response. An answer it cannot read gives the
// placeholder and still succeeds. Logs nothing of its own. Made with std::make_shared.
#include "TKL/Ivr/TSRVisualIvrRequest.h"

namespace TKL::Ivr {

class TSRVisualIvrMenu : public TSRVisualIvrRequest {
public:
    TSRVisualIvrMenu(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl, const QString& callId);
    QString className() const override { return "TSRVisualIvrMenu"; }

    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

} // namespace TKL::Ivr
