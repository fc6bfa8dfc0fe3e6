#pragma once
// Tallik::Chat::StandIns::CallStart: stands in for the call screens' call start until they come:
// writes each request to the debug log ("Call start ..."), then hands it to the window's user
// session when one runs (none: no call).
#include "TKD/TkdUserSession.h"

#include <QString>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::StandIns {

class CallStart {
public:
    static void startOutCall2(TKD::UiContext& ctx, uint64_t calleeUID, const QString& number, const QString& display,
                              const TKD::TkdUserSession::OutCall& more);
    static void connectToChatCall(TKD::UiContext& ctx, const QString& chatNumber);
};

} // namespace Tallik::Chat::StandIns
