#include "TKD/Rest/TkdRESTFileUploader.h"

#include "TKD/UiContext.h"

namespace TKD::Rest {

TkdRESTFileUploader::TkdRESTFileUploader(UiContext& ctx) : TkdRESTRequest(ctx, ctx.rest.fu_create(queue(ctx))) {}

void TkdRESTFileUploader::start(const QString& filePath, int32_t resourceType, Uploaded callback)
{
    if (callback)
        setCallbacks(
            [callback](TkdRESTRequest& r) { callback(std::nullopt, static_cast<TkdRESTFileUploader&>(r).fileURL()); },
            [callback](TkdRESTRequest&, const TkdRESTError& error) { callback(error, std::nullopt); });
    else
        setCallbacks(nullptr, nullptr);
    if (handle()) m_ctx.rest.fu_start(handle(), m_ctx.tkd.tmpStr1(filePath), resourceType);
}

double TkdRESTFileUploader::progress() const
{
    return handle() ? m_ctx.rest.fu_progress(handle()) / 1000.0 : 1.0;
}

void TkdRESTFileUploader::onCompleted()
{
    m_fileURL = Tkd::str(m_ctx.rest.fu_fileURL(handle()));
    TkdRESTRequest::onCompleted();
}

} // namespace TKD::Rest
