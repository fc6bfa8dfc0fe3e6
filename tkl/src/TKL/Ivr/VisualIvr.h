#pragma once
// TKL::Ivr::VisualIvr: what a window keeps of the visual call flow (the call id of the current
// call-flow call and the last menu response, read by the commands), and where the call endpoint
// lives. One per UiContext (ctx.single<VisualIvr>()). Thread: its UI thread.
#include "TKL/Ivr/IvrResponse.h"

#include <QString>

namespace TKD {
class UiContext;
}

namespace TKL::Ivr {

class VisualIvr {
public:
    explicit VisualIvr(TKD::UiContext&) {}

    // The service host's root: the web-API URL without its trailing "api/v4/".
    static QString hostBase(const QString& apiUrl);
    // "ivr/api/calls/<call id>"; the id must be isCallId (else the path names no call).
    static QString callPath(const QString& callId);
    // Whether text is a call-flow call id: decimal digits only (it goes into the URL path).
    static bool isCallId(const QString& text);

    QString callId;
    IvrResponse lastResponse = IvrResponse::empty();
};

} // namespace TKL::Ivr
