#pragma once
// TKD::Zaz::ZazSendAttachmentInfo: one attachment of an outgoing message (a local file, a file stored
// elsewhere by its link). Some need preparing (a preview) before the send; each adds itself to the
// native send-message request. Owned by its send task. Thread: the UI thread.
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazSendAttachmentInfo {
public:
    // The prepared attachment, or null with the error text.
    using Prepared = std::function<void(std::shared_ptr<ZazSendAttachmentInfo> prepared, const QString& error)>;

    virtual ~ZazSendAttachmentInfo() = default;
    virtual bool isReady2Send() const = 0;
    // A file stored elsewhere needs no preparing.
    virtual bool isExternal() const { return false; }
    virtual void prepare(Prepared done) = 0;
    virtual void addToSMR(UiContext& ctx, tkd_zaz_smr* request) = 0;
    // For log lines.
    virtual QString describe() const = 0;

    // A local file (sizes 0 for other files than images) with its preview.
    static void addFile(UiContext& ctx, tkd_zaz_smr* request, const QString& path, uint32_t width, uint32_t height,
                        const QString& previewPath, uint32_t previewWidth, uint32_t previewHeight);
    // A file stored elsewhere by its link.
    static void addExternalFile(UiContext& ctx, tkd_zaz_smr* request, const QString& url, const QString& name,
                                uint64_t size, bool isImage);
};

} // namespace TKD::Zaz
