#include "TKE/HTTPUploadRequest.h"

#include "ASIO/IOStream.h"
#include "Log/Log.h"
#include "TKE/DiagJson.h"

#include <cerrno>
#include <cstring>

namespace TKE {

HTTPUploadRequest::HTTPUploadRequest(ASIO::EventLoop& loop, const std::string& path, HTTPRequestDelegate* delegate)
    : ASIO::HTTPLoader(loop, nullptr, 4096), m_data(path), m_delegate(delegate)
{
    setIOTimeout(kIOTimeoutSec);
    setMethod(POST);
    contentType = "application/octet-stream";
    LOG_DBG("HTTPUploadRequest[%p]::HTTPUploadRequest()", static_cast<void*>(this));
}

HTTPUploadRequest::~HTTPUploadRequest()
{
    LOG_DBG("HTTPUploadRequest[%p]::~HTTPUploadRequest()", static_cast<void*>(this));
    m_data.close();
}

void HTTPUploadRequest::start()
{
    Ptr self(this);
    loop.post([self] { self->openAndRun(); });
}

void HTTPUploadRequest::openAndRun()
{
    if (m_uploadState >= 200) return;
    m_uploadState = Opening;
    errno = 0;
    if (!m_data.open()) {
        int error = errno;
        LOG_WRN("Error opening file: %d %s", error, std::strerror(error));
        // The delegate hears it while the state still says opening.
        failUpload("Failed to open file", -1);
        m_uploadState = UploadFailed;
        close();
        return;
    }
    m_uploadState = Uploading;
    try {
        run();
    } catch (const std::exception& e) {
        m_data.close();
        m_uploadState = UploadFailed;
        failUpload(e.what(), -1);
    }
}

void HTTPUploadRequest::buildRequest(std::string& out, int64_t)
{
    ASIO::HTTPLoader::buildRequest(out, static_cast<int64_t>(m_data.size()));
}

void HTTPUploadRequest::onAllDataSent(ASIO::IOStream* stream)
{
    if (m_uploadState >= 200 || getState() != WaitingHead) return;
    if (m_data.atEnd()) return;
    Utils::Buffer* chunk = m_data.readChunk();
    if (!chunk) {
        // The file shrank or could not be read: the announced length can't be sent.
        fail(ProtocolError, -1, "Failed to read file");
        return;
    }
    stream->sendBuffer(chunk);
    if (m_delegate) m_delegate->onProgress(this, m_data.position(), m_data.size());
}

void HTTPUploadRequest::onStateChanged()
{
    if (!DiagJson::endedWith2xx(*this)) return;
    m_data.close();
    onUploaded();
    if (m_delegate) m_delegate->onSuccess(this);
}

void HTTPUploadRequest::onLoadFailed(const std::string& text)
{
    failUpload(text, -1);
}

void HTTPUploadRequest::failUpload(const std::string& text, int32_t code)
{
    m_data.close();
    if (code < 0) code = responseHeader && responseHeader->status ? static_cast<int32_t>(responseHeader->status) : -1;
    onUploadFailed(text, code);
    if (m_delegate) m_delegate->onError(this, text, code);
}

void HTTPUploadRequest::onUploadFailed(const std::string&, int32_t) {}
void HTTPUploadRequest::onUploaded() {}

} // namespace TKE
