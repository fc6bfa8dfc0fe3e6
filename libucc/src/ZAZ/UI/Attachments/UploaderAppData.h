#pragma once
// ZAZ::UI::UploaderAppData: the attachment uploader's bookkeeping that an outgoing attachment
// message owns: per attachment, in order, the local file path (empty for a stored file's URL) and
// the local preview path (empty without a preview or for a URL), so that the message's own
// entries know where the sender's copies are. A plain value; the UI thread.
#include "ZAZ/UI/Chats/MsgAppData.h"

#include <string>
#include <utility>
#include <vector>

namespace ZAZ::UI {

class AMessage;

struct UploaderAppData : MsgAppData {
    // (file path, preview path) per attachment.
    std::vector<std::pair<std::string, std::string>> paths;

    // The paths of the n-th attachment; empty beyond the list.
    std::string localPath(size_t n) const { return n < paths.size() ? paths[n].first : std::string(); }
    std::string previewLocalPath(size_t n) const { return n < paths.size() ? paths[n].second : std::string(); }

    // The message's application data when it is this kind, else null.
    static const UploaderAppData* of(const AMessage& message) noexcept;
};

} // namespace ZAZ::UI
