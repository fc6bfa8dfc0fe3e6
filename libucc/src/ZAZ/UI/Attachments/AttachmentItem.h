#pragma once
// ZAZ::UI::AttachmentItem: one attachment entry of a message's meta.
#include <cstdint>
#include <string>

namespace ZAZ::UI {

struct AttachmentItem {
    enum Status : uint32_t { Pending = 3, Ready = 4, Failed = 6 };

    std::string previewSid;
    std::string previewPublishURI;
    std::string previewLocalPath;
    uint64_t previewSize = 0;
    uint32_t previewWidth = 0;
    uint32_t previewHeight = 0;
    std::string sid;
    std::string publishURI;
    std::string name;
    std::string localPath;
    uint64_t size = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t duration = 0;
    uint32_t status = 0;
};

} // namespace ZAZ::UI
