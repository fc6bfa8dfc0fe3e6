#pragma once
// TKE::ReportProblem::Reporter: turns a problem report into an issue of the issue tracker: uploads
// every queued attachment, then creates the issue naming their tokens, and posts exactly one
// result text to the main thread (Application::showReportProblemResult). Without a tracker URL,
// user or key (or with a plain-text URL outside development) it is off and answers every report
// with kNotConfigured. One per process (instance()), owned by the application, which destroys it
// after the engine thread has ended.
// Thread: configure/start/stop on the platform thread; report and addAttachment from any thread
// (they post); everything else on its loop.
#include "TKE/AppHooks.h"
#include "TKE/ReportProblem/Attachment.h"
#include "TKE/ReportProblem/Report.h"
#include "TKE/ReportProblem/ReportRequest.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TKE::ReportProblem {

class Reporter : public Hooks::Reporter {
public:
    static constexpr const char* kNotConfigured = "Problem reporting is not configured";
    static constexpr const char* kAlreadyProcessing = "Couldn't send a report. Problem report is already processing";

    // loop: where the report runs; null: the engine thread.
    explicit Reporter(ASIO::EventLoop* loop = nullptr);
    ~Reporter() override;
    Reporter(const Reporter&) = delete;
    Reporter& operator=(const Reporter&) = delete;

    void configure(const Settings& settings) override;
    void report(const std::string& contact, const std::string& text) override;
    void addAttachment(Attachment::Ptr attachment) override;
    // Loop: builds the issue request into request (null when none); runs it when run is set.
    virtual void sendReport(ReportRequest::Ptr& request, bool run);

    // From the attachments and the issue request, on the loop.
    void onAttachmentUploaded(Attachment* attachment, const std::string& token);
    void onAttachmentFailed(Attachment* attachment, const std::string& text, int32_t statusCode);
    void onAttachmentProgress(Attachment* attachment, uint64_t sent, uint64_t total);
    void onReportCreated(ReportRequest* request);
    void onReportRequestFailed(ReportRequest* request, const std::string& text, int32_t statusCode);

    bool isConfigured() const noexcept { return m_configured; }
    bool isProcessing() const noexcept { return static_cast<bool>(m_report); }
    size_t attachmentCount() const noexcept { return m_attachments.size(); }

    // Hands a result text to the main thread; null: Application::postToMain with
    // showReportProblemResult.
    std::function<void(const std::string&)> deliverHook;
    // I/O time-out of the uploads and of the issue request (set before the first report).
    uint32_t ioTimeoutSec = ReportRequest::kIOTimeoutSec;

    static Reporter* instance() noexcept;

private:
    ASIO::EventLoop* eventLoop() const;
    void doReport(const std::string& contact, const std::string& text);
    void doAddAttachment(Attachment::Ptr attachment);
    bool isListed(const Attachment* attachment) const;
    void fail(const std::string& text, int32_t statusCode);
    void deliver(const std::string& text);
    void deliverNow(const std::string& text);
    void reset();

    std::string m_url;
    std::string m_user;
    std::string m_key;
    std::string m_installationId;
    bool m_configured = false;
    ASIO::EventLoop* m_loop = nullptr;
    Report::Ptr m_report;
    std::vector<Attachment::Ptr> m_attachments;
    ReportRequest::Ptr m_request;
};

} // namespace TKE::ReportProblem
