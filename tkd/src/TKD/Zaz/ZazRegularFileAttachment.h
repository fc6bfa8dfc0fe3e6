#pragma once
// TKD::Zaz::ZazRegularFileAttachment: a local file the user sends. prepare() reads the image size
// and, for a large image, writes a PNG preview of at most 640 x 360 into the temporary directory;
// addToSMR() adds the file to a native send-message request. A value. Thread: its UI thread.
#include "tkd_api.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazRegularFileAttachment {
public:
    // Completes prepare: the prepared attachment, or nothing and the error.
    using Prepared = std::function<void(std::optional<ZazRegularFileAttachment> result, const QString& error)>;

    // The context's preview counter: each preview gets its own file.
    struct PreviewCounter {
        explicit PreviewCounter(UiContext&) {}
        uint64_t last = 0;
    };

    ZazRegularFileAttachment() = default;
    explicit ZazRegularFileAttachment(QString path_) : path(std::move(path_)) {}

    bool isReady2Send() const;
    // On a later turn of the event loop (the context's scheduler), then done.
    void prepare(UiContext& ctx, Prepared done) const;
    // The same at once.
    std::optional<ZazRegularFileAttachment> prepareNow(UiContext& ctx, QString& error) const;
    void addToSMR(UiContext& ctx, tkd_zaz_smr* request) const;

    // The preview size of an image of w x h in bytes bytes; nothing when it needs none (at most
    // 480000 pixels or at most 307200 bytes).
    static std::optional<QSize> previewSize(int w, int h, int64_t bytes);

    QString path;
    QString previewPath;
    int width = 0;
    int height = 0;
    int previewWidth = 0;
    int previewHeight = 0;
};

} // namespace TKD::Zaz
