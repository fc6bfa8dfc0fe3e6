/*
 * Copies an item's serial and key into the body, so the item need not outlive the constructor;
 * having a body makes it a POST.
 */
#include "TKL/Ivr/TSRVisualIvrCommand.h"

namespace TKL::Ivr {

TSRVisualIvrCommand::TSRVisualIvrCommand(TKD::UiContext& ctx, TokenSource accessTokenSource, const IvrActionItem& item,
                                         const QString& baseUrl, const QString& callId)
    : TSRVisualIvrRequest(ctx, std::move(accessTokenSource), baseUrl, callId,
                          TallikRest::Json{{"serial", item.serial.toStdString()}, {"digits", item.key.toStdString()}})
{}

} // namespace TKL::Ivr
