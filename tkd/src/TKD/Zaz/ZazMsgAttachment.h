#pragma once
// TKD::Zaz::ZazMsgAttachment: the files of a message, read from the native attachment of the
// message or from metadata (status 0 then). Status 6 of a pending message is a failed upload.
// A plain value made while a message model loads. Thread: its UI thread.
#include "TKD/Zaz/ZazMetaJson.h"
#include "TKD/Zaz/ZazMsgAttachmentItem.h"
#include "tkd_api.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazMsgAttachment {
public:
    static constexpr uint32_t kUploadFailed = 6;

    ZazMsgAttachment() = default;
    // Reads the native attachment of the message (the null handle reads nothing).
    ZazMsgAttachment(UiContext& ctx, tkd_zaz_msg* message);

    // The single-object form: one file whose object may hold "items", further files.
    static ZazMsgAttachment fromMetaMap(const Json& o);
    // The array form: an array of file objects.
    static ZazMsgAttachment fromMetaArray(const Json& arr);
    // The attachment of o's "files" array, or nothing when the key is absent.
    static std::optional<ZazMsgAttachment> tryGetFiles(const Json& o);

    // Local paths of the files from the message's uploader data, when it has any.
    void tryLoadFilesPath(UiContext& ctx, tkd_zaz_msg* message);
    bool isContacts() const { return !items.empty() && items.front().isContact(); }

    uint32_t status = 0;
    std::vector<ZazMsgAttachmentItem> items;
};

} // namespace TKD::Zaz
