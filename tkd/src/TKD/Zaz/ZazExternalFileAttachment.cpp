/*
 * Hands a file to a send request by its link.
 */
#include "TKD/Zaz/ZazExternalFileAttachment.h"

#include <algorithm>
#include <memory>

namespace TKD::Zaz {

void ZazExternalFileAttachment::prepare(Prepared done)
{
    if (done) done(std::make_shared<ZazExternalFileAttachment>(*this), QString());
}

void ZazExternalFileAttachment::addToSMR(UiContext& ctx, tkd_zaz_smr* request)
{
    // A negative size goes out as 0; cast directly, -1 would become the largest uint64_t.
    addExternalFile(ctx, request, url, name, uint64_t(std::max<int64_t>(size, 0)), isImage);
}

} // namespace TKD::Zaz
