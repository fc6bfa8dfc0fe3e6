/*
 * Walks a message's attachments in order to find what a new request takes over, and judges by a
 * path's extension whether a file can be signed.
 */
#include "Tallik/ESign/SignRequestDefaults.h"

#include "Tallik/ESign/MADropBoxSignRequest.h"

namespace Tallik::ESign {

SignRequestDefaults SignRequestDefaults::of(
    const std::vector<std::shared_ptr<TKD::Zaz::ZazMsgEditorAttachment>>& attachments)
{
    SignRequestDefaults d;
    bool paymentTaken = false;
    for (const auto& a : attachments) {
        const auto* request = dynamic_cast<const MADropBoxSignRequest*>(a.get());
        if (!request) continue;
        // The first request settles the payment even when its choice is none, hence a flag and not
        // a test of the value.
        if (!paymentTaken) {
            d.payment = request->payment;
            paymentTaken = true;
        }
        if (!d.signers && request->signersSubscriptions) d.signers = request->signersSubscriptions;
    }
    return d;
}

const QStringList& SignRequestDefaults::documentTypes()
{
    static const QStringList types{"pdf", "doc", "docx", "ppsx", "ppt", "pptx", "xls", "xlsx",
                                   "svg", "jpg", "jpeg", "png",  "gif", "webp", "bmp", "heif"};
    return types;
}

bool SignRequestDefaults::isSignDocument(const QString& path)
{
    // Only the part after the last dot counts: "a.b.PDF" gives "pdf" and passes, while a path
    // without a dot or ending in one is refused.
    const qsizetype dot = path.lastIndexOf('.');
    return dot >= 0 && documentTypes().contains(path.mid(dot + 1).toLower());
}

} // namespace Tallik::ESign
