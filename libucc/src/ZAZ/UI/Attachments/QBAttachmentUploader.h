#pragma once
// ZAZ::UI::QBAttachmentUploader: the attachment uploader over the storage client: one transfer at
// a time, for each item its preview first, then its file; a stored file's URL is taken over
// without a transfer. The first failed transfer commits the message as failed.
// Thread: the UI thread; each QBUploader runs on the client's loop and posts its notifications.
#include "KVC4D/SCUploader.h"
#include "ZAZ/UI/Attachments/AttachmentUploader.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class QBAttachmentUploader : public AttachmentUploader {
public:
    using Ptr = RefObj::Ptr<QBAttachmentUploader>;

    // One preview or file upload; reports to its owner while the owner link is set.
    class QBUploader : public KVC4D::SCUploader {
    public:
        using Ptr = RefObj::Ptr<QBUploader>;

        QBUploader(NetClient* netClient, const KVC4D::StorageSettings& settings, QBAttachmentUploader* owner,
                   uint64_t expectedBytes, uint32_t timeoutSeconds);
        ~QBUploader() override;

        // Reply bytes that the failure line shows.
        static constexpr size_t kFailureDataBytes = 2048;

        // Body bytes sent as content bytes: the framing sent before the content counts nothing,
        // the result never exceeds expected; 0 means nothing to report.
        static uint64_t contentBytes(uint64_t bodyBytesSent, uint64_t expected, int64_t bodyLength) noexcept;

        void onUploadError(uint32_t kind, int32_t code, const std::string& text) override;
        void onStateChanged(uint32_t previous) override;
        void onProgress(uint64_t bodyBytesSent) override;
        using KVC4D::SCUploader::onStateChanged;

        QBAttachmentUploader* owner; // UI thread; cleared when the owner lets this transfer go
        const uint64_t expectedBytes;

    private:
        RefObj::Ptr<NetClient> m_netClient;
    };

    QBAttachmentUploader(NetClient* netClient, TransactionAction* action);
    ~QBAttachmentUploader() override;

    void run() override;
    void stop() override;

    // Seconds without I/O before a transfer fails; a parameter.
    uint32_t transferTimeoutSec = KVC4D::SCUploader::kIOTimeoutSec;

    uint32_t currentIndex() const noexcept { return m_index; }
    bool previewPhase() const noexcept { return m_previewPhase; }
    QBUploader* transfer() const noexcept { return m_transfer.get(); }

    // UI steps of the running transfer's notifications.
    void ui_onStateChanged(QBUploader* transfer, uint32_t newState, uint32_t previous);
    void ui_onError(QBUploader* transfer, uint32_t kind, int32_t code, const std::string& text);
    void ui_onProgress(QBUploader* transfer, uint64_t bytes);

private:
    void uploadNext();
    void advance();
    void startUpload(const std::string& path, const std::string& name, uint64_t expected);
    void letTransferGo();

    QBUploader::Ptr m_transfer;
    uint32_t m_index = 0;
    bool m_previewPhase = true;
};

} // namespace ZAZ::UI
