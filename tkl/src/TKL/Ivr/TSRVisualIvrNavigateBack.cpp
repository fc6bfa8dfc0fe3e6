/*
 * Builds the "back" action for the menu step named by the serial; the base class sends it as a
 * POST and handles the answer.
 */
#include "TKL/Ivr/TSRVisualIvrNavigateBack.h"

namespace TKL::Ivr {

TSRVisualIvrNavigateBack::TSRVisualIvrNavigateBack(TKD::UiContext& ctx, TokenSource accessTokenSource,
                                                   const QString& baseUrl, const QString& callId, const QString& serial)
    : TSRVisualIvrRequest(ctx, std::move(accessTokenSource), baseUrl, callId,
                          TallikRest::Json{{"serial", serial.toStdString()}, {"type", "action"}, {"direction", "back"}})
{}

} // namespace TKL::Ivr
