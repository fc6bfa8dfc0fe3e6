#pragma once
// TKE::ReportProblem::Attachment: one file that goes to the issue tracker with a report. It owns
// the upload request of its file, is its delegate, reads the upload token from the answer and
// tells the process's reporter. A released attachment detaches itself from a running upload.
// Reference counted (starts at 1). Thread: created anywhere; everything else on the loop the
// reporter gives it (the engine thread).
#include "RefObj.h"
#include "TKE/HTTPUploadRequest.h"
#include "Utils/StrSlice.h"

#include <filesystem>
#include <string>

namespace ASIO {
class EventLoop;
}

namespace TKE::ReportProblem {

class Attachment : public RefObj, public HTTPUploadRequest::HTTPRequestDelegate {
public:
    using Ptr = RefObj::Ptr<Attachment>;

    Attachment();
    ~Attachment() override;

    void onSuccess(HTTPUploadRequest* request) override;
    void onError(HTTPUploadRequest* request, const std::string& text, int32_t code) override;
    void onProgress(HTTPUploadRequest* request, uint64_t sent, uint64_t total) override;

    // Creates the upload request of path on first use (configured when url, user and key are all
    // set, and started when start is set); later calls return the same request and start nothing.
    virtual HTTPUploadRequest::Ptr uploadFile(const std::filesystem::path& path, bool start);
    // Prepares the file and starts its upload; false when nothing was started.
    virtual bool upload() = 0;

    // The token of an upload answer; empty when the body names none or is no JSON.
    static std::string uploadToken(Utils::StrSlice body);

    const HTTPUploadRequest::Ptr& request() const noexcept { return m_request; }
    // The upload request was started.
    bool started() const noexcept { return m_started; }

    // Set by the reporter before upload.
    ASIO::EventLoop* loop = nullptr;
    std::string url;
    std::string user;
    std::string key;
    uint32_t ioTimeoutSec = HTTPUploadRequest::kIOTimeoutSec;

private:
    HTTPUploadRequest::Ptr m_request;
    bool m_started = false;
};

} // namespace TKE::ReportProblem
