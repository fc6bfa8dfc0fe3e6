#include "TKD/Zaz/ZazMsgAttachmentType.h"

#include <iterator>

namespace TKD::Zaz {

QString toString(ZazMsgAttachmentType type)
{
    static constexpr const char* names[] = {"unknown", "file",    "image", "video", "audio",   "mspowerpoint",
                                            "msword",  "msexcel", "pdf",   "text",  "archive", "contact"};
    static_assert(std::size(names) == size_t(ZazMsgAttachmentType::contact) + 1);
    return QStringLiteral("ZazMsgAttachmentType.") + QLatin1String(names[size_t(type)]);
}

} // namespace TKD::Zaz
