#include "Tallik/Chat/Messages/DropBoxSignItem.h"

#include "TKD/UiContext.h"
#include "TKL/Dropbox/OutsideHost.h"
#include "TKL/TSRDownloadFile.h"
#include "Tallik/Chat/Messages/SignAddress.h"
#include "Tallik/Utils/OpenFileDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikUtils/SavedFile.h"

#include <QUrl>

#include <any>
#include <memory>

namespace Tallik::ESign {

DropBoxSignItem::Offer DropBoxSignItem::offer(const TKD::Zaz::ZazDropBoxSignInfo& info, uint64_t userId)
{
    if (info.canSign(userId)) return {Action::sign, "Review and sign"};
    const bool noDocument = !info.documentUrl || info.documentUrl->isEmpty();
    if (noDocument || info.isError()) {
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
    if (!url || !SignAddress::openable(*url)) return std::nullopt;
    return url;
}

void DropBoxSignItem::download(TKD::UiContext& ctx, const TKD::Zaz::ZazDropBoxSignInfo& info)
{
    const QString address = info.documentUrl.value_or(QString());
    const QString host = QUrl(TKL::Dropbox::outsideUrl(ctx, "TK_SIGN_API_HOST", "/")).host();
    if (!SignAddress::fetchableDocument(address, host)) {
        ctx.log.error("Dropbox Sign: a document address off the e-signature host was not fetched");
        return;
    }
    using Widgets::TallikProgressDialog;
    using Widgets::TallikWarningDialog;
    Utils::OpenFileDialog::saveAs(ctx, name(info) + ".pdf", [&ctx, address](const QString& path) {
        TallikProgressDialog::Options o;
        o.caption = "Downloading document...";
        TallikProgressDialog::show(ctx, o);
        auto holder = std::make_shared<std::shared_ptr<TKL::TSRDownloadFile>>();
        *holder = std::make_shared<TKL::TSRDownloadFile>(ctx, address);
        auto drop = [&ctx, holder] { ctx.scheduler().after(0, [holder] { holder->reset(); }); };
        (*holder)->start(
            [&ctx, path, drop](TKL::TallikServerRequest& r) {
                TallikProgressDialog::hide(ctx);
                const auto* bytes = std::any_cast<QByteArray>(&r.result());
                if (bytes && !bytes->isEmpty()) {
                    QString why;
                    if (TallikUtils::SavedFile::write(path, *bytes, why)) {
                        ctx.main.openFile(ctx.tkd.tmpStr1(path));
                    } else {
                        ctx.log.error("Dropbox Sign: the document could not be written: " + why);
                        TallikWarningDialog::show(ctx, TallikUtils::SavedFile::notSavedText("the document", path, why),
                                                  "Tallik");
                    }
                }
                drop();
            },
            [&ctx, drop](TKL::TallikServerRequest&, const TKL::TSRError& e) {
                TallikProgressDialog::hide(ctx);
                TallikWarningDialog::showError(ctx, "Failed to download document.", e);
                drop();
            });
    });
}

} // namespace Tallik::ESign
