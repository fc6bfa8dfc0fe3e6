#pragma once
// TKL::Ivr::TSRVisualIvrCommand: presses a menu option of a running call's visual call flow.
// Made with std::make_shared.
#include "TKL/Ivr/IvrActionItem.h"
#include "TKL/Ivr/TSRVisualIvrRequest.h"

namespace TKL::Ivr {

class TSRVisualIvrCommand : public TSRVisualIvrRequest {
public:
    // POST {"serial": the item's serial, "digits": its key}.
    TSRVisualIvrCommand(TKD::UiContext& ctx, TokenSource accessTokenSource, const IvrActionItem& item,
                        const QString& baseUrl, const QString& callId);
    QString className() const override { return "TSRVisualIvrCommand"; }
};

} // namespace TKL::Ivr
