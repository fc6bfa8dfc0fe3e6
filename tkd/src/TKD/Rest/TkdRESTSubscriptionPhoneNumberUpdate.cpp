/*
 * Hands all its data to the native request at creation, so starting needs only the handle.
 */
#include "TKD/Rest/TkdRESTSubscriptionPhoneNumberUpdate.h"

#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTSubscriptionPhoneNumberUpdate::TkdRESTSubscriptionPhoneNumberUpdate(UiContext& ctx, const QString& phoneNumber,
                                                                           const QString& signature, uint64_t timestamp)
    : TkdRESTSubscriptionRequest(ctx, ctx.rest.spnu_create(queue(ctx), ctx.tkd.tmpStr1(phoneNumber),
                                                           ctx.tkd.tmpStr2(signature), timestamp))
{}

void TkdRESTSubscriptionPhoneNumberUpdate::startNative()
{
    m_ctx.rest.spnu_start(handle());
}

TkdRESTLoginInfo TkdRESTSubscriptionPhoneNumberUpdate::loginInfo() const
{
    // Read from the native request at each call, with no copy kept in the model; a null handle
    // gives a default TkdRESTLoginInfo.
    return handle() ? TkdRESTLoginInfo::fromNative(m_ctx.rest.spnu_loginInfo(handle())) : TkdRESTLoginInfo{};
}

} // namespace TKD::Rest
