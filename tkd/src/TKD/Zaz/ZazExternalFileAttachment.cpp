#include "TKD/Zaz/ZazExternalFileAttachment.h"

#include "TKD/UiContext.h"

namespace TKD::Zaz {

void ZazExternalFileAttachment::addToSMR(UiContext& ctx, tkd_zaz_smr* request) const
{
    ctx.zaz.smr_addExternalFile(request, ctx.tkd.tmpStr1(url), ctx.tkd.tmpStr2(name), uint64_t(size), isImage ? 1 : 0,
                                0, 0);
}

} // namespace TKD::Zaz
