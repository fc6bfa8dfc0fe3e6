#pragma once
// TKD::Zaz::ZazRegularFileAttachmentInfo: a local file of a send task (ZazSendAttachmentInfo over
// a ZazRegularFileAttachment): preparing reads the image size and writes the preview of a large
// image; a file that is no image is sent as it is. Thread: its UI thread.
#include "TKD/Zaz/ZazRegularFileAttachment.h"
#include "TKD/Zaz/ZazSendAttachmentInfo.h"
#include "tkd_api.h"

namespace TKD::Zaz {

class ZazRegularFileAttachmentInfo final : public ZazSendAttachmentInfo {
public:
    ZazRegularFileAttachmentInfo(UiContext& ctx, ZazRegularFileAttachment file) : m_ctx(ctx), m_file(std::move(file)) {}

    bool isReady2Send() const override { return m_file.isReady2Send(); }
    void prepare(Prepared done) override;
    void addToSMR(UiContext& ctx, tkd_zaz_smr* request) override { m_file.addToSMR(ctx, request); }
    QString describe() const override { return m_file.path; }

    const ZazRegularFileAttachment& file() const { return m_file; }

private:
    UiContext& m_ctx;
    ZazRegularFileAttachment m_file;
};

} // namespace TKD::Zaz
