#pragma once
// Tallik::Utils::UploadProgress: a file upload behind the shared progress dialog: the caption, the
// upload through the native file uploader, and a cancel. On success the dialog goes and the caller
// gets the file's URL; on failure the dialog goes, the warning "Upload failed" shows and the caller
// gets none (also when the uploader answers without a URL); on cancel the upload is dropped, the
// caller gets none and the dialog goes, and a late answer of it changes nothing. One upload per
// window at a time. Thread: its UI thread.
#include "TKD/Rest/TkdRESTError.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class UploadProgress {
public:
    using Done = std::function<void(const std::optional<QString>& url)>;
    using Finished = std::function<void(const std::optional<TKD::Rest::TkdRESTError>&, const std::optional<QString>&)>;
    // Starts an upload of path as resourceKind; finished gets the outcome once. Gives the step
    // that drops the upload (no outcome afterwards).
    using Uploader = std::function<std::function<void()>(const QString& path, int resourceKind, Finished finished)>;

    explicit UploadProgress(TKD::UiContext& ctx);

    static void show(TKD::UiContext& ctx, const QString& filePath, int resourceKind, const QString& caption,
                     Done onDone);
    // The dialog's cancel action; nothing without an upload.
    static void cancel(TKD::UiContext& ctx);
    static bool isUploading(TKD::UiContext& ctx);
    static const QString& caption(TKD::UiContext& ctx);

    // The native file uploader; tests replace it.
    Uploader uploader;

private:
    struct Run {
        std::function<void()> drop;
        Done onDone;
    };
    std::shared_ptr<Run> m_run;
    QString m_caption;
};

} // namespace Tallik::Utils
