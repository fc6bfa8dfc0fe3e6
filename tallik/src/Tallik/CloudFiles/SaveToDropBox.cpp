/*
 * Copies a downloaded file, uploads the copy asynchronously and reports the upload name. Each
 * failure goes through one handler that warns and then calls done with no name. The copy and the
 * request live in a shared state held by the callbacks, since upload returns before the transfer
 * ends.
 */
#include "Tallik/CloudFiles/SaveToDropBox.h"

#include "TKD/UiContext.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "TKL/Dropbox/TSRDropBoxApi.h"
#include "Tallik/Utils/PrivateTempFile.h"
#include "Tallik/CloudFiles/DropBoxIntegration.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QFile>
#include <QUuid>

namespace Tallik::CloudFiles {

using Widgets::TallikProgressDialog;
using Widgets::TallikWarningDialog;

namespace {

constexpr const char* kFailed = "Upload to Dropbox failed";

} // namespace

void SaveToDropBox::upload(TKD::UiContext& ctx, const QString& downloadedFile, const QString& attachmentName, Done done,
                           std::function<QString()> uuid)
{
    auto fail = [&ctx, done](const TKD::TallikError& e) {
        TallikWarningDialog::showError(ctx, kFailed, e);
        if (done) done(std::nullopt);
    };
    auto& util = TKL::Dropbox::DropBoxUtil::of(ctx);
    // Without a linked account there is no token, so this fails before a copy is made or the
    // progress is shown.
    if (!util.dbAccessToken) return fail(TKD::TallikError(0, 0, QString(), QString()));
    auto copy = std::make_shared<Utils::PrivateTempFile>(ctx.tkd.tmpDir(), attachmentName);
    QFile source(downloadedFile);
    // Evaluated left to right, so the source is opened only if the copy's file is usable. The
    // whole file is read into memory at once.
    if (!copy->ok() || !source.open(QIODevice::ReadOnly) || !copy->write(source.readAll())) {
        ctx.log.error("Save to Dropbox: the attachment's copy failed: " + copy->error());
        return fail(TKD::TallikError(0, 0, QString(), QString()));
    }
    if (!uuid) uuid = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
    const QString name = DropBoxIntegration::uploadFileName(copy->path(), uuid);
    TallikProgressDialog::Options o;
    o.caption = "Uploading to Dropbox";
    TallikProgressDialog::show(ctx, o);
    // The request holds its callbacks, which hold this state: ending it breaks the cycle.
    struct State {
        std::shared_ptr<Utils::PrivateTempFile> copy;
        std::shared_ptr<TKL::Dropbox::TSRDropBoxUploadFile> request;
    };
    auto state = std::make_shared<State>();
    state->copy = copy;
    state->request =
        std::make_shared<TKL::Dropbox::TSRDropBoxUploadFile>(ctx, util.dbAccessToken->accessToken, copy->path(), name);
    auto finish = [&ctx, state] {
        state->copy.reset();
        // finish runs inside one of the request's own callbacks; releasing the request here could
        // destroy the code being executed, so that waits for the scheduler's next turn.
        ctx.scheduler().after(0, [state] { state->request.reset(); });
        TallikProgressDialog::hide(ctx);
    };
    state->request->start(
        [finish, done, name](TKL::TallikServerRequest&) {
            finish();
            if (done) done(name);
        },
        [finish, fail](TKL::TallikServerRequest&, const TKL::TSRError& e) {
            // The progress goes first, so that it does not cover the warning.
            finish();
            fail(e);
        });
}

} // namespace Tallik::CloudFiles
