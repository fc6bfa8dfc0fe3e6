#include "TKD/Zaz/ZazMsgAttachment.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazNativeCount.h"

namespace TKD::Zaz {

ZazMsgAttachment::ZazMsgAttachment(UiContext& ctx, tkd_zaz_msg* message)
{
    if (!message) return;
    tkd_zaz_atm* a = ctx.zaz.atm_create(message);
    if (!a) return;
    status = ctx.zaz.atm_status(a);
    const uint32_t n = checkedCount(ctx.zaz.atm_itemsCount(a));
    for (uint32_t i = 0; i < n; ++i) items.emplace_back(ctx.zaz.atm_item(a, int32_t(i)));
    ctx.zaz.atm_destroy(a);
}

ZazMsgAttachment ZazMsgAttachment::fromMetaMap(const Json& o)
{
    ZazMsgAttachment r;
    r.items.push_back(ZazMsgAttachmentItem::fromJSON(o));
    if (const Json* more = ZazMetaJson::optArray(o, "items"))
        for (const Json& e : *more) r.items.push_back(ZazMsgAttachmentItem::fromJSON(e));
    return r;
}

ZazMsgAttachment ZazMsgAttachment::fromMetaArray(const Json& arr)
{
    if (!arr.is_array()) throw ZazMetaError("files: array expected");
    ZazMsgAttachment r;
    for (const Json& e : arr) r.items.push_back(ZazMsgAttachmentItem::fromJSON(e));
    return r;
}

std::optional<ZazMsgAttachment> ZazMsgAttachment::tryGetFiles(const Json& o)
{
    const Json* files = ZazMetaJson::optArray(o, "files");
    if (!files) return std::nullopt;
    return fromMetaArray(*files);
}

void ZazMsgAttachment::tryLoadFilesPath(UiContext& ctx, tkd_zaz_msg* message)
{
    if (!message) return;
    tkd_zaz_uad* u = ctx.zaz.msg_uad(message);
    if (!u) return;
    for (size_t i = 0; i < items.size() && i <= size_t(INT32_MAX); ++i) {
        items[i].localPath = Tkd::str(ctx.zaz.uad_filePath(u, int32_t(i)));
        items[i].previewLocalPath = Tkd::str(ctx.zaz.uad_previewPath(u, int32_t(i)));
    }
}

} // namespace TKD::Zaz
