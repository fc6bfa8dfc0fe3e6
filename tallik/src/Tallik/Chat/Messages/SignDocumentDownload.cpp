/*
 * Chains the steps of saving a document through callbacks: choose a path, show the progress, run
 * the request, write the bytes, open the file. The lambdas keep the context by reference, so it
 * must outlive the request, while the path is copied.
 */
#include "Tallik/Chat/Messages/SignDocumentDownload.h"

#include "TKD/UiContext.h"
#include "TKL/TallikServerRequest.h"
#include "Tallik/Utils/OpenFileDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikUtils/SavedFile.h"

#include <QByteArray>

#include <any>

namespace Tallik::Chat::Messages {

void SignDocumentDownload::run(TKD::UiContext& ctx, const QString& fileName, MakeRequest make)
{
    using Widgets::TallikProgressDialog;
    using Widgets::TallikWarningDialog;
    Utils::OpenFileDialog::saveAs(ctx, fileName, [&ctx, make = std::move(make)](const QString& path) {
        TallikProgressDialog::Options o;
        o.caption = "Downloading document...";
        TallikProgressDialog::show(ctx, o);
        // The request is made here, after the path was chosen, so a dialog that gives no path
        // starts no download.
        TKL::TallikServerRequest::startOnce(
            make(),
            [&ctx, path](TKL::TallikServerRequest& r) {
                TallikProgressDialog::hide(ctx);
                // The pointer form of any_cast gives null for a result of another type instead of
                // throwing.
                const auto* bytes = std::any_cast<QByteArray>(&r.result());
                if (bytes && !bytes->isEmpty()) {
                    QString why;
                    // The file is opened only after a successful write; otherwise the reason is
                    // both logged and shown.
                    if (TallikUtils::SavedFile::write(path, *bytes, why)) {
                        ctx.main.openFile(ctx.tkd.tmpStr1(path));
                    } else {
                        ctx.log.error("Dropbox Sign: the document could not be written: " + why);
                        TallikWarningDialog::show(ctx, TallikUtils::SavedFile::notSavedText("the document", path, why),
                                                  "Tallik");
                    }
                }
            },
            [&ctx](TKL::TallikServerRequest&, const TKL::TSRError& e) {
                TallikProgressDialog::hide(ctx);
                TallikWarningDialog::showError(ctx, "Failed to download document.", e);
            });
    });
}

} // namespace Tallik::Chat::Messages
