#pragma once
// TKD::Zaz::ZazExternalFileAttachment: a file that already lies on a cloud storage, sent by its
// link; it needs no preparation. A value. Thread: its UI thread.
#include "tkd_api.h"

#include <QString>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazExternalFileAttachment {
public:
    bool isReady2Send() const { return true; }
    void addToSMR(UiContext& ctx, tkd_zaz_smr* request) const;

    QString url;
    QString name;
    int64_t size = 0;
    bool isImage = false;
};

} // namespace TKD::Zaz
