/*
 * Runs one upload at a time as a shared Run object held in m_run, which is both the "uploading"
 * flag and the identity an answer is checked against. show() cancels any earlier run, opens the
 * dialog and hands the uploader a callback; that callback or cancel() then clears m_run and gives
 * the caller its outcome. An answer that finds another run, or none, in m_run is ignored.
 */
#include "Tallik/Utils/UploadProgress.h"

#include "TKD/Rest/TkdRESTFileUploader.h"
#include "TKD/UiContext.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

namespace Tallik::Utils {

namespace {

std::function<void()> nativeUpload(TKD::UiContext& ctx, const QString& path, int kind,
                                   UploadProgress::Finished finished)
{
    auto request = TKD::Rest::TkdRESTFileUploader::create(ctx);
    request->start(path, kind, std::move(finished));
    // The returned step holds its own copy of the request handle, so the request can still be
    // disposed of after this function has returned.
    return [request] { request->dispose(); };
}

} // namespace

UploadProgress::UploadProgress(TKD::UiContext& ctx)
    : uploader([&ctx](const QString& path, int kind, Finished finished) {
          return nativeUpload(ctx, path, kind, std::move(finished));
      })
{}

void UploadProgress::show(TKD::UiContext& ctx, const QString& filePath, int resourceKind, const QString& caption,
                          Done onDone)
{
    auto& self = ctx.single<UploadProgress>();
    // Must come before m_run is replaced, or the earlier upload could no longer be dropped and its
    // caller would hear nothing. That caller gets its none before the new caption is set.
    cancel(ctx);
    self.m_caption = caption;
    Widgets::TallikProgressDialog::show(ctx);
    auto run = std::make_shared<Run>();
    run->onDone = std::move(onDone);
    self.m_run = run;
    // Weak, because the run comes to hold the drop step and through it the request; a strong
    // reference in the request's callback could close a cycle.
    std::weak_ptr<Run> weak = run;
    auto drop =
        self.uploader(filePath, resourceKind,
                      [&ctx, weak](const std::optional<TKD::Rest::TkdRESTError>& error,
                                   const std::optional<QString>& url) {
                          auto run = weak.lock();
                          auto* s = ctx.findSingle<UploadProgress>();
                          // Locking alone is not enough: a cancelled run may still be held for a
                          // moment by cancel() or show(). Comparing with m_run also keeps a late
                          // answer from ending a newer upload.
                          if (!run || !s || s->m_run != run) return;
                          // An answer without a file URL is a failure, not an empty avatar.
                          if (error || !url || url->isEmpty()) {
                              Widgets::TallikProgressDialog::hide(ctx);
                              s->m_run.reset();
                              Widgets::TallikWarningDialog::showError(ctx, "Upload failed",
                                                                      error.value_or(TKD::Rest::TkdRESTError{}));
                              // m_run is cleared by now, so isUploading() is false inside onDone
                              // and the caller may start the next upload from there.
                              if (run->onDone) run->onDone(std::nullopt);
                              return;
                          }
                          Widgets::TallikProgressDialog::hide(ctx);
                          s->m_run.reset();
                          if (run->onDone) run->onDone(url);
                      });
    // The upload may have ended already.
    if (self.m_run == run) run->drop = std::move(drop);
}

void UploadProgress::cancel(TKD::UiContext& ctx)
{
    auto& self = ctx.single<UploadProgress>();
    // This copy keeps the run alive after m_run is reset, so that onDone can still be called.
    auto run = self.m_run;
    if (!run) return;
    // The step is still empty when cancel() is reached from within the uploader call in show().
    if (run->drop) run->drop();
    self.m_run.reset();
    if (run->onDone) run->onDone(std::nullopt);
    Widgets::TallikProgressDialog::hide(ctx);
}

bool UploadProgress::isUploading(TKD::UiContext& ctx)
{
    return ctx.single<UploadProgress>().m_run != nullptr;
}

const QString& UploadProgress::caption(TKD::UiContext& ctx)
{
    // Set by show() and not cleared afterwards, so it keeps the last upload's caption once that
    // has ended.
    return ctx.single<UploadProgress>().m_caption;
}

} // namespace Tallik::Utils
