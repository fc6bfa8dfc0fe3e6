#pragma once
// Tallik::Chat::CallStart: the chat screens' call start: writes each request to the debug log
// ("Call start ..."; a meeting's access code masked), then hands it to the window's user session
// when one runs (none: no call).
#include "TKD/TkdUserSession.h"

#include <QString>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

class CallStart {
public:
    static void startOutCall2(TKD::UiContext& ctx, uint64_t calleeUID, const QString& number, const QString& display,
                              const TKD::TkdUserSession::OutCall& more);
    static void connectToChatCall(TKD::UiContext& ctx, const QString& chatNumber);
};

} // namespace Tallik::Chat
