/*
 * Uploads one report file over HTTP and tells the reporter how it went. uploadFile creates the
 * request with the attachment as delegate, and the three delegate methods pass its events to the
 * Reporter instance, or drop them when there is none. An answer counts as uploaded only when
 * uploadToken finds a token in it.
 */
#include "TKE/ReportProblem/Attachment.h"

#include "Auth/BaseHTTP.h"
#include "JSON/Object.h"
#include "Log/Log.h"
#include "TKE/DiagJson.h"
#include "TKE/EngineThread.h"
#include "TKE/ReportProblem/Reporter.h"

#include <exception>

namespace TKE::ReportProblem {

Attachment::Attachment()
{
    LOG_DBG("Attachment[%p]::Attachment()", static_cast<void*>(this));
}

Attachment::~Attachment()
{
    LOG_DBG("Attachment[%p]::~Attachment()", static_cast<void*>(this));
    // The request can outlive the attachment through other references, so its pointer back is
    // cleared, unless another delegate has taken over.
    if (m_request && m_request->delegate() == this) m_request->setDelegate(nullptr);
}

HTTPUploadRequest::Ptr Attachment::uploadFile(const std::filesystem::path& path, bool start)
{
    if (m_request) return m_request;
    ASIO::EventLoop* target = loop ? loop : EngineThread::instance();
    if (!target) return nullptr;
    m_request = HTTPUploadRequest::Ptr::adopt(new HTTPUploadRequest(*target, path.string(), this));
    // An incomplete setup still gives back the request, unconfigured and not started; since it is
    // kept, later calls return it as it is.
    if (url.empty() || user.empty() || key.empty()) return m_request;
    try {
        m_request->setURL(url);
    } catch (const std::exception& e) {
        LOG_FLT("Attachment[%p]: %s", static_cast<void*>(this), e.what());
        return m_request;
    }
    m_request->setPlugin(new Auth::BaseHTTP(user, key), true);
    m_request->setIOTimeout(ioTimeoutSec);
    if (start) {
        m_request->start();
        m_started = true;
    }
    return m_request;
}

std::string Attachment::uploadToken(Utils::StrSlice body)
{
    try {
        JSON::Object root;
        DiagJson::parse(body, root);
        if (JSON::Object* upload = root.findObject("upload")) return upload->getString("token", JSON::Text()).str();
    } catch (const std::exception& e) {
        LOG_FLT("Couldn't get upload token %s", e.what());
    }
    return std::string();
}

void Attachment::onSuccess(HTTPUploadRequest* request)
{
    std::string token = uploadToken(DiagJson::bodyOf(*request));
    Reporter* reporter = Reporter::instance();
    if (!reporter) return;
    // Holds a reference while the reporter runs, which may let go of its own during the call.
    Ptr self(this);
    if (!token.empty()) {
        reporter->onAttachmentUploaded(this, token);
    } else {
        const auto* head = request->getResponseHeader();
        // The code is the HTTP status even for a successful one, such as 200 with no token in the
        // body; -1 means no response header.
        reporter->onAttachmentFailed(this, "Couldn't get upload token", head ? static_cast<int32_t>(head->status) : -1);
    }
}

void Attachment::onError(HTTPUploadRequest*, const std::string& text, int32_t code)
{
    Ptr self(this);
    if (Reporter* reporter = Reporter::instance()) reporter->onAttachmentFailed(this, text, code);
}

void Attachment::onProgress(HTTPUploadRequest*, uint64_t sent, uint64_t total)
{
    Ptr self(this);
    if (Reporter* reporter = Reporter::instance()) reporter->onAttachmentProgress(this, sent, total);
}

} // namespace TKE::ReportProblem
