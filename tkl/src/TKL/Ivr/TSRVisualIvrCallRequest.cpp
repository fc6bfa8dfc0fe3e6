/*
 * Builds the "redirect" body and leaves the POST, the call id check and the answer to
 * TSRVisualIvrRequest. The serial comes before the key in the parameters, and the compiler cannot
 * notice a swap of the two.
 */
#include "TKL/Ivr/TSRVisualIvrCallRequest.h"

namespace TKL::Ivr {

TSRVisualIvrCallRequest::TSRVisualIvrCallRequest(TKD::UiContext& ctx, TokenSource accessTokenSource,
                                                 const QString& baseUrl, const QString& callId, const QString& serial,
                                                 const QString& key)
    : TSRVisualIvrRequest(ctx, std::move(accessTokenSource), baseUrl, callId,
                          TallikRest::Json{{"key", key.toStdString()},
                                           {"serial", serial.toStdString()},
                                           {"type", "redirect"},
                                           {"key_type", "subscription_id"}})
{}

} // namespace TKL::Ivr
