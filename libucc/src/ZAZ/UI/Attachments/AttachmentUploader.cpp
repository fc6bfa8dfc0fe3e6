#include "ZAZ/UI/Attachments/AttachmentUploader.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utils/functions.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Attachments/AttachmentDownloader.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Chats/SendMessageRequest.h"
#include "ZAZ/UI/Chats/TransactionAction.h"
#include "ZAZ/UI/Attachments/UploaderAppData.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace ZAZ::UI {

AttachmentUploader::AttachmentUploader(NetClient* netClient, TransactionAction* action)
    : m_netClient(netClient), m_action(action)
{
    LOG_MA1("ZAZ::UI::AttachmentUploader[%p]::AttachmentUploader()", static_cast<void*>(this));
}

AttachmentUploader::~AttachmentUploader()
{
    LOG_MA1("ZAZ::UI::AttachmentUploader[%p]::~AttachmentUploader()", static_cast<void*>(this));
}

uint64_t AttachmentUploader::id() const noexcept
{
    AMessage* message = m_action ? m_action->message() : nullptr;
    return message ? message->sentTS : 0;
}

bool AttachmentUploader::isURL(std::string_view source) noexcept
{
    return AttachmentDownloader::publicURIAllowed(source, true);
}

uint64_t AttachmentUploader::fileSize(const std::string& path)
{
    FILE* f = Utils::fopenUtf8(path.c_str(), "rb");
    long long size = -1;
    if (f) {
        if (std::fseek(f, 0, SEEK_END) == 0) size = ftello(f);
        std::fclose(f);
    }
    if (size < 0) {
        LOG_FLT("ZAZ::UI:: fail get size for file [%s]", path.c_str());
        return 0;
    }
    return static_cast<uint64_t>(size);
}

void AttachmentUploader::start(const std::vector<SendMessageRequest::Attachment>& attachments)
{
    AMessage* message = m_action ? m_action->message() : nullptr;
    if (!message || attachments.empty()) return;
    m_part.atype = attachments.front().kind;
    // The device id of the client's connection settings.
    const AClient* client = m_netClient->client();
    m_part.device = client ? client->settings().deviceId : std::string();
    auto data = std::make_unique<UploaderAppData>();
    std::string display;
    for (const SendMessageRequest::Attachment& a : attachments) {
        UploadItem item;
        item.source = a.path;
        item.name = a.name;
        item.kind = static_cast<int32_t>(a.kind);
        AttachmentItem entry;
        entry.name = a.name;
        entry.width = a.width;
        entry.height = a.height;
        entry.duration = a.duration;
        entry.status = AttachmentItem::Pending;
        std::pair<std::string, std::string> paths;
        if (isURL(a.path)) {
            entry.size = a.size > 0 ? static_cast<uint64_t>(a.size) : 0;
        } else {
            entry.size = fileSize(a.path);
            paths.first = a.path;
        }
        if (!a.previewPath.empty()) {
            entry.previewWidth = a.previewWidth;
            entry.previewHeight = a.previewHeight;
            if (isURL(a.previewPath)) {
                entry.previewSize = a.previewSize > 0 ? static_cast<uint64_t>(a.previewSize) : 0;
            } else {
                entry.previewSize = fileSize(a.previewPath);
                paths.second = a.previewPath;
            }
            item.previewSource = a.previewPath;
        }
        entry.localPath = paths.first;
        entry.previewLocalPath = paths.second;
        item.total = entry.size + entry.previewSize;
        m_total += item.total;
        LOG_DBG("ZAZ::UI file [%s] [%s] size %llu + %llu", Log::textSize(a.name).c_str(), Log::textSize(a.path).c_str(),
                static_cast<unsigned long long>(entry.size), static_cast<unsigned long long>(entry.previewSize));
        if (!display.empty()) display.append(", ");
        display.append(a.name);
        m_items.push_back(std::move(item));
        m_part.items.push_back(std::move(entry));
        data->paths.push_back(std::move(paths));
    }
    const std::string pending = metaWith(AttachmentItem::Pending);
    const std::string failed = metaWith(AttachmentItem::Failed);
    for (AttachmentItem& e : m_part.items) e.status = AttachmentItem::Pending;
    if (message->uploaderData)
        LOG_PNC("ZAZ::UI Replace APP data for message %p from %p to %p", static_cast<void*>(message),
                static_cast<void*>(message->uploaderData.get()), static_cast<void*>(data.get()));
    message->uploaderData = std::move(data);
    m_action->setUploadMeta(display, pending, failed);
    m_busy = true;
    m_netClient->trackIO(true);
    run();
}

std::string AttachmentUploader::metaWith(uint32_t status)
{
    for (AttachmentItem& e : m_part.items) e.status = status;
    std::string out;
    m_part.toMeta(out, *m_action->message());
    return out;
}

void AttachmentUploader::setPreviewResult(uint32_t index, const std::string& sid, const std::string& uri)
{
    if (index >= m_items.size()) return;
    AttachmentItem& e = m_part.items[index];
    e.previewSid = sid;
    e.previewPublishURI = uri;
    m_items[index].previewBytesSent = e.previewSize;
}

void AttachmentUploader::setFileResult(uint32_t index, const std::string& sid, const std::string& uri)
{
    if (index >= m_items.size()) return;
    AttachmentItem& e = m_part.items[index];
    e.status = AttachmentItem::Ready;
    e.sid = sid;
    e.publishURI = uri;
    m_items[index].fileBytesSent = e.size;
}

uint32_t AttachmentUploader::bytesSent() const noexcept
{
    uint64_t sum = 0;
    for (const UploadItem& item : m_items) sum += item.previewBytesSent + item.fileBytesSent;
    return static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX));
}

void AttachmentUploader::setPreviewProgress(uint32_t index, uint64_t bytes)
{
    if (index >= m_items.size()) return;
    m_items[index].previewBytesSent = bytes;
    m_netClient->notifyUploadProgress(this, bytesSent());
}

void AttachmentUploader::setFileProgress(uint32_t index, uint64_t bytes)
{
    if (index >= m_items.size()) return;
    m_items[index].fileBytesSent = bytes;
    m_netClient->notifyUploadProgress(this, bytesSent());
}

void AttachmentUploader::onFail(uint32_t kind, int32_t code, const std::string& text)
{
    LOG_FLT("ZAZ::UI::AttachmentUploader[%p] fail %u, %i: %s", static_cast<void*>(this), kind, code, text.c_str());
    m_netClient->notifyUploadFailed(this, kind, code, text);
}

void AttachmentUploader::commitAsOK()
{
    LOG_DBG("ZAZ::UI::AttachmentUploader[%p] commit as OK", static_cast<void*>(this));
    for (AttachmentItem& e : m_part.items) e.status = AttachmentItem::Ready;
    commit();
}

void AttachmentUploader::commitAsFail()
{
    LOG_DBG("ZAZ::UI::AttachmentUploader[%p] commit as fail", static_cast<void*>(this));
    for (AttachmentItem& e : m_part.items)
        if (e.status != AttachmentItem::Ready) e.status = AttachmentItem::Failed;
    commit();
}

void AttachmentUploader::commit()
{
    if (!m_running) return;
    Ptr keep(this);
    std::string meta;
    m_part.toMeta(meta, *m_action->message());
    bool all = !m_part.items.empty();
    for (const AttachmentItem& e : m_part.items) all = all && e.status == AttachmentItem::Ready;
    m_running = false;
    m_action->commit(meta, all);
    m_netClient->removeUploader(this);
    if (m_busy) {
        m_busy = false;
        m_netClient->trackIO(false);
    }
}

} // namespace ZAZ::UI
