#pragma once
// ZAZ::UI::AttachmentUploader: puts the files of one outgoing message (each with its preview
// picture, when it has one) into the service's file storage and commits the finished attachment
// description to the message's transaction action. This base owns the items, their attachment
// entries and the commit; a subclass runs the transfers. The client's uploader map and the
// functions posted for it hold it from the chat's send until the commit.
// Thread: the UI thread; the transfers run on the client's loop and report by posts.
#include "RefObj.h"
#include "ZAZ/UI/Attachments/AttachmentMessage.h"
#include "ZAZ/UI/Chats/SendMessageRequest.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZAZ::UI {

class NetClient;
class TransactionAction;

class AttachmentUploader : public RefObj {
public:
    using Ptr = RefObj::Ptr<AttachmentUploader>;

    struct UploadItem {
        std::string source;        // a local path, or the URL of a file already stored
        std::string previewSource; // empty: no preview
        std::string name;
        int32_t kind = 0;
        uint64_t total = 0; // file size + preview size
        uint64_t previewBytesSent = 0;
        uint64_t fileBytesSent = 0;
    };

    AttachmentUploader(NetClient* netClient, TransactionAction* action);
    ~AttachmentUploader() override;

    virtual void run() = 0;
    // Lets the running transfer go.
    virtual void stop() = 0;
    // What the client calls at shutdown.
    void cancel() { stop(); }

    // Builds the items and entries of the attachments (never empty), hands the pending and failed
    // metas to the action, raises the busy count and runs.
    void start(const std::vector<SendMessageRequest::Attachment>& attachments);

    // The message's current time stamp: the client's key of this uploader.
    uint64_t id() const noexcept;
    bool running() const noexcept { return m_running; }
    const std::vector<UploadItem>& items() const noexcept { return m_items; }
    const AttachmentMessage& part() const noexcept { return m_part; }
    uint64_t total() const noexcept { return m_total; }
    // Preview and file bytes sent over all items (capped to 32 bits).
    uint32_t bytesSent() const noexcept;
    TransactionAction* action() const noexcept { return m_action.get(); }

    // A stored file's URL rather than a local path.
    static bool isURL(std::string_view source) noexcept;
    // The size of a local file; 0 (logged) when it cannot be opened.
    static uint64_t fileSize(const std::string& path);

protected:
    void setPreviewResult(uint32_t index, const std::string& sid, const std::string& uri);
    void setFileResult(uint32_t index, const std::string& sid, const std::string& uri);
    void setPreviewProgress(uint32_t index, uint64_t bytes);
    void setFileProgress(uint32_t index, uint64_t bytes);
    void onFail(uint32_t kind, int32_t code, const std::string& text);
    void commitAsOK();
    void commitAsFail();

    RefObj::Ptr<NetClient> m_netClient;
    RefObj::Ptr<TransactionAction> m_action;
    AttachmentMessage m_part;
    std::vector<UploadItem> m_items;
    uint64_t m_total = 0;
    bool m_running = true;

private:
    void commit();
    std::string metaWith(uint32_t status);
    bool m_busy = false;
};

} // namespace ZAZ::UI
