#pragma once
// TKD::Zaz::ZazRegularFileAttachment: a local file the user sends. prepare() reads the image size
// and, for a large image, writes a PNG preview of at most 640 x 360 into the temporary directory;
// addToSMR() adds the file to a native send-message request. A value of its context.
// Thread: its UI thread.
#include "TKD/Zaz/ZazSendAttachmentInfo.h"
#include "tkd_api.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazRegularFileAttachment final : public ZazSendAttachmentInfo {
public:
    // The context's preview counter: each preview gets its own file.
    struct PreviewCounter {
        explicit PreviewCounter(UiContext&) {}
        uint64_t last = 0;
    };

    ZazRegularFileAttachment(UiContext& ctx, QString path_) : path(std::move(path_)), m_ctx(&ctx) {}

    bool isReady2Send() const override;
    // On a later turn of the event loop (the context's scheduler): a new ZazRegularFileAttachment.
    void prepare(Prepared done) override;
    // The same at once.
    std::optional<ZazRegularFileAttachment> prepareNow(QString& error) const;
    void addToSMR(UiContext& ctx, tkd_zaz_smr* request) override;
    QString describe() const override { return path; }

    // The preview size of an image of w x h in bytes bytes; nothing when it needs none (at most
    // 480000 pixels or at most 307200 bytes).
    static std::optional<QSize> previewSize(int w, int h, int64_t bytes);

    QString path;
    QString previewPath;
    int width = 0;
    int height = 0;
    int previewWidth = 0;
    int previewHeight = 0;

private:
    UiContext* m_ctx;
};

} // namespace TKD::Zaz
