#include "Tallik/Mw/MainWindowIPC.h"

#include "TKD/UiContext.h"

namespace Tallik::Mw {

void MainWindowIPC::setFraudDetectedStatus(TKD::UiContext& ctx, const QString& status)
{
    ctx.channel.doIPC(kFraudDetectedStatus, status, kMainWindow);
}

} // namespace Tallik::Mw
