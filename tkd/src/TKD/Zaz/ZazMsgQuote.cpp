#include "TKD/Zaz/ZazMsgQuote.h"

#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMessageMeta.h"

namespace TKD::Zaz {

ZazMsgQuote ZazMsgQuote::fromJson(const Json& o)
{
    using namespace ZazMetaJson;
    ZazMsgQuote r;
    r.sentTS = reqUInt(o, "sentTS");
    (void)reqInt(o, "fromUID");
    r.fromName = reqText(o, "fromName");
    if (const Json* q = optObject(o, "quoted")) r.quoted = *q;
    r.files = ZazMsgAttachment::tryGetFiles(o);
    return r;
}

std::shared_ptr<ZazMessage> ZazMsgQuote::createQuotedMessage(const std::shared_ptr<const ZazMessage>& real) const
{
    auto m = std::make_shared<ZazMessage>(real->context(), nullptr);
    m->rootMsg = real;
    m->text = real->altText;
    m->textEntries = real->altTextEntries;
    if (quoted) {
        const auto it = quoted->find("meta");
        if (it != quoted->end() && it->is_object()) ZazMessageMeta::_parseMetaMap(*it, *m);
    }
    if (m->type == ZazMsgType::attachment && isDummyAttachmentText(m->text)) m->text.clear();
    return m;
}

bool ZazMsgQuote::isDummyAttachmentText(const QString& text)
{
    for (const char* t : {"Files", "Picture", "Audio", "Video", "File"})
        if (text == QLatin1String(t)) return true;
    return false;
}

} // namespace TKD::Zaz
