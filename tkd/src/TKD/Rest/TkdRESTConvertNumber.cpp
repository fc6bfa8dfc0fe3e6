#include "TKD/Rest/TkdRESTConvertNumber.h"

#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTConvertNumber::TkdRESTConvertNumber(UiContext& ctx) : TkdRESTRequest(ctx, ctx.rest.cn_create(queue(ctx))) {}

void TkdRESTConvertNumber::start(const QString& code, const QString& phoneNumber, Failed onFailed,
                                 Completed onCompleted, const QString& sessionId)
{
    m_code = code;
    setCallbacks(std::move(onCompleted), std::move(onFailed));
    if (!handle()) return;
    m_ctx.rest.cn_start(handle(), m_ctx.tkd.tmpStr1(sessionId), m_ctx.tkd.tmpStr2(phoneNumber),
                        m_ctx.tkd.tmpStr3(code));
}

void TkdRESTConvertNumber::onCompleted()
{
    // The converted number's id is read with the answer; the numbers list brings the number itself.
    m_ctx.rest.cn_phoneNumberId(handle());
    TkdRESTRequest::onCompleted();
}

} // namespace TKD::Rest
