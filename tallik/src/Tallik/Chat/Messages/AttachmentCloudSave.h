#pragma once
// Tallik::Chat::Messages::AttachmentCloudSave: a received attachment's "Save to Dropbox". Declared
// here and defined by CloudFiles, above Chat (CloudFiles/AttachmentCloudSave.cpp), so the message
// items name no CloudFiles screen.
#include <QString>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::Messages {

struct AttachmentCloudSave {
    // url: the attachment's download address; announced: the size its message gives (0: unknown).
    static void save(TKD::UiContext& ctx, const QString& fileName, const QString& url, uint64_t announced);
};

} // namespace Tallik::Chat::Messages
