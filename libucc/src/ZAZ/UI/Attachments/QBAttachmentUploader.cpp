#include "ZAZ/UI/Attachments/QBAttachmentUploader.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Attachments/ClientStorage.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <algorithm>
#include <string_view>

namespace ZAZ::UI {

// --- QBUploader

QBAttachmentUploader::QBUploader::QBUploader(NetClient* netClient, const KVC4D::StorageSettings& settings,
                                             QBAttachmentUploader* o, uint64_t expected, uint32_t timeoutSeconds)
    : KVC4D::SCUploader(netClient->loop(), settings), owner(o), expectedBytes(expected), m_netClient(netClient)
{
    ioTimeout = timeoutSeconds;
}

QBAttachmentUploader::QBUploader::~QBUploader() = default;

uint64_t QBAttachmentUploader::QBUploader::contentBytes(uint64_t sent, uint64_t expected, int64_t bodyLength) noexcept
{
    const uint64_t body = bodyLength > 0 ? static_cast<uint64_t>(bodyLength) : 0;
    uint64_t content = sent;
    if (expected < body) {
        const uint64_t framing = body - expected;
        if (sent <= framing) return 0;
        content = sent - framing;
    }
    return std::min(expected, content);
}

void QBAttachmentUploader::QBUploader::onStateChanged(uint32_t previous)
{
    if (!m_netClient->isAlive()) return;
    Ptr self(this);
    const uint32_t now = transferState;
    m_netClient->postToUI(0, [self, now, previous] {
        if (self->m_netClient->isAlive() && self->owner) self->owner->ui_onStateChanged(self.get(), now, previous);
    });
}

void QBAttachmentUploader::QBUploader::onUploadError(uint32_t kind, int32_t code, const std::string& text)
{
    // The reply received so far, reduced: a stored file's public link and the container masked,
    // cut and escaped.
    const char* reply = reinterpret_cast<const char*>(readBuffer.data());
    const size_t shown = reply ? std::min<size_t>(readBuffer.size(), kFailureDataBytes) : 0;
    const std::string data =
        Log::outsideText(maskedReply(std::string_view(reply ? reply : "", shown)), kFailureDataBytes);
    LOG_FLT("ZAZ::UI::QBAttachmentUploader[%p] fail %u, %i: %s. Data: [%.*s]", static_cast<void*>(owner), kind, code,
            text.c_str(), static_cast<int>(data.size()), data.c_str());
    if (!m_netClient->isAlive()) return;
    Ptr self(this);
    m_netClient->postToUI(0, [self, kind, code, text] {
        if (self->m_netClient->isAlive() && self->owner) self->owner->ui_onError(self.get(), kind, code, text);
    });
}

void QBAttachmentUploader::QBUploader::onProgress(uint64_t bodyBytesSent)
{
    const uint64_t bytes = contentBytes(bodyBytesSent, expectedBytes, bodyLength);
    if (bytes == 0 || !m_netClient->isAlive()) return;
    Ptr self(this);
    m_netClient->postToUI(0, [self, bytes] {
        if (self->m_netClient->isAlive() && self->owner) self->owner->ui_onProgress(self.get(), bytes);
    });
}

// --- The uploader

QBAttachmentUploader::QBAttachmentUploader(NetClient* netClient, TransactionAction* action)
    : AttachmentUploader(netClient, action)
{}

QBAttachmentUploader::~QBAttachmentUploader()
{
    letTransferGo();
}

void QBAttachmentUploader::run()
{
    uploadNext();
}

void QBAttachmentUploader::stop()
{
    letTransferGo();
}

void QBAttachmentUploader::letTransferGo()
{
    if (!m_transfer) return;
    QBUploader::Ptr t = std::move(m_transfer);
    t->owner = nullptr;
    m_netClient->postToIO([t] {
        if (t->getState() != ASIO::BaseHTTPLoader::Idle && !t->isFinished()) t->close();
    });
}

void QBAttachmentUploader::uploadNext()
{
    letTransferGo();
    if (m_index >= m_items.size()) return commitAsOK();
    UploadItem& item = m_items[m_index];
    AttachmentItem& entry = m_part.items[m_index];
    if (m_previewPhase) {
        if (!item.previewSource.empty() && !isURL(item.previewSource)) {
            LOG_INF("ZAZ:: start upload preview [%s] [%s]", Log::textSize(item.name).c_str(),
                    Log::textSize(item.previewSource).c_str());
            return startUpload(item.previewSource, item.name, entry.previewSize);
        }
        if (!item.previewSource.empty()) {
            LOG_INF("ZAZ:: use preview [%s] URL [%s]", Log::textSize(item.name).c_str(),
                    Log::urlHost(item.previewSource).c_str());
            entry.previewSid.clear();
            entry.previewPublishURI = item.previewSource;
            item.previewBytesSent = entry.previewSize;
            return advance();
        }
        m_previewPhase = false;
    }
    if (!isURL(item.source)) {
        LOG_INF("ZAZ:: start upload attachment [%s] [%s]", Log::textSize(item.name).c_str(),
                Log::textSize(item.source).c_str());
        return startUpload(item.source, item.name, entry.size);
    }
    LOG_INF("ZAZ:: use attachment [%s] URL [%s]", Log::textSize(item.name).c_str(), Log::urlHost(item.source).c_str());
    entry.sid.clear();
    entry.publishURI = item.source;
    entry.status = AttachmentItem::Ready;
    item.fileBytesSent = entry.size;
    advance();
}

void QBAttachmentUploader::advance()
{
    if (m_previewPhase) {
        m_previewPhase = false;
    } else {
        ++m_index;
        m_previewPhase = true;
    }
    AClient* client = m_netClient->client();
    if (!client) return;
    Ptr self(this);
    NetClient::Ptr nc = m_netClient;
    client->postToUISync([self, nc] {
        if (nc->isAlive() && self->m_running) self->uploadNext();
    });
}

void QBAttachmentUploader::startUpload(const std::string& path, const std::string& name, uint64_t expected)
{
    letTransferGo();
    m_transfer =
        makeRef<QBUploader>(m_netClient.get(), clientStorageSettings(*m_netClient), this, expected, transferTimeoutSec);
    try {
        m_transfer->start(path, name);
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI::QBAttachmentUploader[%p] fail start upload: %s", static_cast<void*>(this), e.what());
        onFail(KVC4D::OtherError, 0, e.what());
        commitAsFail();
    }
}

void QBAttachmentUploader::ui_onStateChanged(QBUploader* transfer, uint32_t newState, uint32_t previous)
{
    if (transfer != m_transfer.get() || !m_running) return;
    LOG_DBG("ZAZ::UI::QBAttachmentUploader[%p] state changed %u => %u", static_cast<void*>(this), previous, newState);
    if (newState == KVC4D::TransferState::Failed) return commitAsFail();
    if (newState != KVC4D::TransferState::Done) return;
    const std::string sid = transfer->fileSID();
    const std::string uri = transfer->publishURI();
    if (m_previewPhase) {
        setPreviewResult(m_index, sid, uri);
        m_previewPhase = false;
    } else {
        setFileResult(m_index, sid, uri);
        ++m_index;
        m_previewPhase = true;
    }
    uploadNext();
}

void QBAttachmentUploader::ui_onError(QBUploader* transfer, uint32_t kind, int32_t code, const std::string& text)
{
    if (transfer != m_transfer.get() || !m_running) return;
    onFail(kind, code, text);
}

void QBAttachmentUploader::ui_onProgress(QBUploader* transfer, uint64_t bytes)
{
    if (transfer != m_transfer.get() || !m_running) return;
    if (m_previewPhase)
        setPreviewProgress(m_index, bytes);
    else
        setFileProgress(m_index, bytes);
}

} // namespace ZAZ::UI
