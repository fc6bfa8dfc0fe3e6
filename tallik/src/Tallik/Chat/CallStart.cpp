#include "Tallik/Chat/CallStart.h"

#include "TKD/UiContext.h"

namespace Tallik::Chat {

void CallStart::startOutCall2(TKD::UiContext& ctx, uint64_t calleeUID, const QString& number, const QString& display,
                              const TKD::TkdUserSession::OutCall& more)
{
    // A meeting's access code ("ac:...") is a capability and stays out of the log.
    const QString shown = number.startsWith("ac:") ? QStringLiteral("ac:***") : number;
    ctx.log.debug("Call start to " + QString::number(calleeUID) + " [" + shown + "] [" + display + "] name [" +
                  more.name + "]" + (more.isMeet ? " meet" : ""));
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx))
        session->startOutCall2(calleeUID, number, display, more);
}

void CallStart::connectToChatCall(TKD::UiContext& ctx, const QString& chatNumber)
{
    ctx.log.debug("Call start: connect to chat call [" + chatNumber + "]");
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx)) session->connectToChatCall(chatNumber);
}

} // namespace Tallik::Chat
