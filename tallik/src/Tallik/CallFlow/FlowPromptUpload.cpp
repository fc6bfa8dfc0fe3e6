#include "Tallik/CallFlow/FlowPromptUpload.h"

#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"

namespace Tallik::CallFlow {

bool FlowPromptUpload::audioComplete(const TKL::Ivr::IvrPrompt& p, const Pending& pending)
{
    if (p.prefer == "url_record") return !p.urlRecord.isEmpty() || pending.recording;
    if (p.prefer == "url") return !p.url.isEmpty() || pending.audio;
    return true;
}

void FlowPromptUpload::run(TKD::UiContext& ctx, TKL::Ivr::IvrPrompt prompt, Pending pending, int resourceType,
                           Done done)
{
    const bool recording = bool(pending.recording);
    const std::optional<QString> file = recording ? pending.recording : pending.audio;
    if (!file) return done(true, prompt, pending);
    Widgets::TallikProgressDialog::showUploadProgress(ctx, *file, resourceType, "Uploading",
                                                      [&ctx, prompt, pending, resourceType, recording,
                                                       done](const std::optional<QString>& url) mutable {
                                                          if (!url || url->isEmpty())
                                                              return done(false, prompt, pending);
                                                          if (recording) {
                                                              prompt.urlRecord = *url;
                                                              pending.recording.reset();
                                                          } else {
                                                              prompt.url = *url;
                                                              pending.audio.reset();
                                                          }
                                                          run(ctx, std::move(prompt), std::move(pending), resourceType,
                                                              std::move(done));
                                                      });
}

} // namespace Tallik::CallFlow
