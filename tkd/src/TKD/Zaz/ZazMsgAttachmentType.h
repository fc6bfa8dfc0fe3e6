#pragma once
// TKD::Zaz::ZazMsgAttachmentType: the kinds of attached file, decided from the file name's
// extension. Compared by identity; no number of theirs crosses any interface.
#include <QString>

namespace TKD::Zaz {

enum class ZazMsgAttachmentType {
    unknown,
    file,
    image,
    video,
    audio,
    mspowerpoint,
    msword,
    msexcel,
    pdf,
    text,
    archive,
    contact,
};

// "ZazMsgAttachmentType." and the member's name.
QString toString(ZazMsgAttachmentType type);

} // namespace TKD::Zaz
