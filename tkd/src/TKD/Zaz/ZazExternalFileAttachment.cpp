#include "TKD/Zaz/ZazExternalFileAttachment.h"

#include "TKD/Zaz/ZazSendAttachmentInfo.h"

#include <algorithm>

namespace TKD::Zaz {

void ZazExternalFileAttachment::addToSMR(UiContext& ctx, tkd_zaz_smr* request) const
{
    ZazSendAttachmentInfo::addExternalFile(ctx, request, url, name, uint64_t(std::max<int64_t>(size, 0)), isImage);
}

} // namespace TKD::Zaz
