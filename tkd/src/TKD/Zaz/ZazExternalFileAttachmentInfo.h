#pragma once
// TKD::Zaz::ZazExternalFileAttachmentInfo: a file on a cloud storage in a send task
// (ZazSendAttachmentInfo over a ZazExternalFileAttachment), sent by its link; nothing to prepare.
// Thread: its UI thread.
#include "TKD/Zaz/ZazExternalFileAttachment.h"
#include "TKD/Zaz/ZazSendAttachmentInfo.h"

#include <memory>

namespace TKD::Zaz {

class ZazExternalFileAttachmentInfo final : public ZazSendAttachmentInfo,
                                            public std::enable_shared_from_this<ZazExternalFileAttachmentInfo> {
public:
    explicit ZazExternalFileAttachmentInfo(ZazExternalFileAttachment file) : m_file(std::move(file)) {}

    bool isReady2Send() const override { return m_file.isReady2Send(); }
    bool isExternal() const override { return true; }
    void prepare(Prepared done) override
    {
        if (done) done(shared_from_this(), QString());
    }
    void addToSMR(UiContext& ctx, tkd_zaz_smr* request) override { m_file.addToSMR(ctx, request); }
    QString describe() const override { return "cloud file " + m_file.name; }

    const ZazExternalFileAttachment& file() const { return m_file; }

private:
    ZazExternalFileAttachment m_file;
};

} // namespace TKD::Zaz
