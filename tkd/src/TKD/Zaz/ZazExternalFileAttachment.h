#pragma once
// TKD::Zaz::ZazExternalFileAttachment: a file that already lies on a cloud storage, sent by its
// link; it needs no preparation. A value. Thread: its UI thread.
#include "TKD/Zaz/ZazSendAttachmentInfo.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazExternalFileAttachment final : public ZazSendAttachmentInfo {
public:
    bool isReady2Send() const override { return true; }
    bool isExternal() const override { return true; }
    // Nothing to prepare: a copy of itself.
    void prepare(Prepared done) override;
    void addToSMR(UiContext& ctx, tkd_zaz_smr* request) override;
    QString describe() const override { return "cloud file " + name; }

    QString url;
    QString name;
    int64_t size = 0;
    bool isImage = false;
};

} // namespace TKD::Zaz
