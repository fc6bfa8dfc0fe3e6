#pragma once
// ZAZ::UI::AttachmentUploader: the upload of one message attachment. This base keeps only its id; the transfer is filled in by the chats stage.
// Counted; the UI thread.
#include "RefObj.h"

#include <cstdint>

namespace ZAZ::UI {

class AttachmentUploader : public RefObj {
public:
    using Ptr = RefObj::Ptr<AttachmentUploader>;

    explicit AttachmentUploader(uint64_t id) noexcept : m_id(id) {}

    // Stops the work; empty in the base.
    virtual void cancel() {}
    uint64_t id() const noexcept { return m_id; }

protected:
    uint64_t m_id;
};

} // namespace ZAZ::UI
