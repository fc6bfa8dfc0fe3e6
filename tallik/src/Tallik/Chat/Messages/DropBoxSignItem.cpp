/*
 * Turns an e-signature record into what its chat row shows and does. The label, status line and
 * badge are worked out afresh from the record on each call, with no state kept between them. The
 * row's click then goes to the signing page or the document download, and both test the address
 * before using it.
 */
#include "Tallik/Chat/Messages/DropBoxSignItem.h"

#include "TKD/UiContext.h"
#include "TKL/Dropbox/OutsideHost.h"
#include "TKL/TSRDownloadFile.h"
#include "Tallik/Chat/Messages/SignAddress.h"
#include "Tallik/Chat/Messages/SignDocumentDownload.h"

#include <QUrl>

#include <memory>

namespace Tallik::Chat {

DropBoxSignItem::Offer DropBoxSignItem::offer(const TKD::Zaz::ZazDropBoxSignInfo& info, uint64_t userId)
{
    // Signing comes first, so a user who can still sign gets it even when the record also has a
    // document or an error.
    if (info.canSign(userId)) return {Action::sign, "Review and sign"};
    const bool noDocument = !info.documentUrl || info.documentUrl->isEmpty();
    if (noDocument || info.isError()) {
        // Processing is tested before the error, so a record that reports both reads
        // "Processing...".
        if ((!info.status && !info.documentUrl && !info.documentName) || info.isProcessing())
            return {Action::status, "Processing..."};
        if (info.isError()) return {Action::status, "Sign error"};
        // Reached only without a document: with a URL and just a balance error, the offer is
        // "Download document".
        if (info.requestBalanceError()) return {Action::status, "Insufficient funds"};
        return {Action::status, "Processing..."};
    }
    return {Action::download, "Download document"};
}

QString DropBoxSignItem::statusLine(const TKD::Zaz::ZazDropBoxSignInfo& info)
{
    return info.isError() || info.requestBalanceError() ? QString("Error") : info.signersStatLabel();
}

DropBoxSignItem::Badge DropBoxSignItem::badge(const TKD::Zaz::ZazDropBoxSignInfo& info)
{
    if (info.isCompleted() || info.allSigned()) return Badge::done;
    if (info.isError() || info.requestBalanceError()) return Badge::failed;
    return Badge::waiting;
}

QString DropBoxSignItem::name(const TKD::Zaz::ZazDropBoxSignInfo& info)
{
    return info.documentName ? *info.documentName : QString("Sign request");
}

std::optional<QString> DropBoxSignItem::signPage(const TKD::Zaz::ZazDropBoxSignInfo& info, uint64_t userId)
{
    const auto url = info.signUrl(userId);
    if (!url || !Messages::SignAddress::openable(*url)) return std::nullopt;
    return url;
}

void DropBoxSignItem::download(TKD::UiContext& ctx, const TKD::Zaz::ZazDropBoxSignInfo& info)
{
    const QString address = info.documentUrl.value_or(QString());
    const QString host = QUrl(TKL::Dropbox::outsideUrl(ctx, "TK_SIGN_API_HOST", "/")).host();
    // The address is tested before the user is asked for a place to save, so a refused one ends
    // here with only a log entry.
    if (!Messages::SignAddress::fetchableDocument(address, host)) {
        ctx.log.error("Dropbox Sign: a document address off the e-signature host was not fetched");
        return;
    }
    Chat::Messages::SignDocumentDownload::run(ctx, name(info) + ".pdf", [&ctx, address] {
        return std::make_shared<TKL::TSRDownloadFile>(ctx, address);
    });
}

} // namespace Tallik::Chat
