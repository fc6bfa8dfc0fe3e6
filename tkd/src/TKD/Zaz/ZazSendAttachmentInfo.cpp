/*
 * Hands local and externally stored files to the native send-message request, passing their
 * strings through the context's temporary string helpers.
 */
#include "TKD/Zaz/ZazSendAttachmentInfo.h"

#include "TKD/UiContext.h"

namespace TKD::Zaz {

void ZazSendAttachmentInfo::addFile(UiContext& ctx, tkd_zaz_smr* request, const QString& path, uint32_t width,
                                    uint32_t height, const QString& previewPath, uint32_t previewWidth,
                                    uint32_t previewHeight)
{
    // The path and the preview path are needed in the same call, so each goes through its own
    // temporary string helper.
    ctx.zaz.smr_addAttachment(request, ctx.tkd.tmpStr1(path), width, height, ctx.tkd.tmpStr2(previewPath), previewWidth,
                              previewHeight);
}

void ZazSendAttachmentInfo::addExternalFile(UiContext& ctx, tkd_zaz_smr* request, const QString& url,
                                            const QString& name, uint64_t size, bool isImage)
{
    // The last two values are always 0.
    ctx.zaz.smr_addExternalFile(request, ctx.tkd.tmpStr1(url), ctx.tkd.tmpStr2(name), size, isImage ? 1 : 0);
}

} // namespace TKD::Zaz
