/*
 * The first match wins: the right to sign comes before errors, and an error before the download.
 */
#include "Tallik/ESign/DropBoxSignItem.h"

namespace Tallik::ESign {

DropBoxSignItem::Offer DropBoxSignItem::offer(const TKD::Zaz::ZazDropBoxSignInfo& info, uint64_t userId)
{
    if (info.canSign(userId)) return {Action::sign, "Review and sign"};
    const bool noDocument = !info.documentUrl || info.documentUrl->isEmpty();
    if (noDocument || info.isError()) {
        // With status, address and name all unset the request counts as still processing, even if
        // isError() holds, so this test has to precede the error one.
        if ((!info.status && !info.documentUrl && !info.documentName) || info.isProcessing())
            return {Action::status, "Processing..."};
        if (info.isError()) return {Action::status, "Sign error"};
        if (info.requestBalanceError()) return {Action::status, "Insufficient funds"};
        return {Action::status, "Processing..."};
    }
    return {Action::download, "Download document"};
}

QString DropBoxSignItem::statusLine(const TKD::Zaz::ZazDropBoxSignInfo& info)
{
    return info.isError() || info.requestBalanceError() ? QString("Error") : info.signersStatLabel();
}

} // namespace Tallik::ESign
