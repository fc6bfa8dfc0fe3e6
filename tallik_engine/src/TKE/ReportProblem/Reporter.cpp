/*
 * Takes a report through its uploads to the issue request, one report at a time. report() and
 * addAttachment() post to the loop, where the report's state is changed; a set m_report marks a
 * report in progress. Attachments must be added before the report, and sendReport() runs once the
 * finished uploads equal the attachments left in the list. A created issue and a failed step both
 * clear the state with reset() and hand over a text through deliver().
 */
#include "TKE/ReportProblem/Reporter.h"

#include "Auth/BaseHTTP.h"
#include "Log/Log.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"
#include "TKE/Settings.h"

#include <algorithm>
#include <atomic>
#include <exception>

namespace TKE::ReportProblem {

namespace {

std::atomic<Reporter*> g_reporter{nullptr};

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

Reporter::Reporter(ASIO::EventLoop* loop) : m_loop(loop)
{
    LOG_DBG("Reporter[%p]::Reporter()", static_cast<void*>(this));
    g_reporter.store(this, std::memory_order_release);
}

Reporter::~Reporter()
{
    LOG_DBG("Reporter[%p]::~Reporter()", static_cast<void*>(this));
    Reporter* self = this;
    // Clears the global only if it still names this object, so a reporter created later stays
    // registered. It comes before the attachments are released, so nothing they do finds a
    // reporter that is being destroyed.
    g_reporter.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    m_attachments.clear();
    m_report = nullptr;
    m_request = nullptr;
}

Reporter* Reporter::instance() noexcept
{
    return g_reporter.load(std::memory_order_acquire);
}

ASIO::EventLoop* Reporter::eventLoop() const
{
    return m_loop ? m_loop : EngineThread::instance();
}

void Reporter::configure(const Settings& settings)
{
    m_url = settings.url;
    m_user = settings.user;
    m_key = settings.key;
    m_installationId = settings.installationId;
    // Off until the checks below pass, so settings that fail them also switch off a reporter that
    // worked before.
    m_configured = false;
    if (m_url.empty() || m_user.empty() || m_key.empty()) {
        LOG_INF("Reporter: problem reporting is off: no issue tracker URL, user or key");
        return;
    }
    bool secure = startsWith(m_url, "https://");
    if (!secure && !(startsWith(m_url, "http://") && TKE::Settings::current().allowPlainText)) {
        LOG_FLT("Reporter: problem reporting is off: the issue tracker URL is not https");
        return;
    }
    m_configured = true;
}

void Reporter::report(const std::string& contact, const std::string& text)
{
    if (!Application::isRunning()) return;
    if (!m_configured) {
        // This answer does not go through the loop, so it comes even when there is none.
        deliverNow(kNotConfigured);
        return;
    }
    ASIO::EventLoop* loop = eventLoop();
    if (!loop) return;
    // The posted call holds a bare this, so the reporter has to outlive the loop's work; the texts
    // are copied.
    loop->post([this, contact, text] { doReport(contact, text); });
}

void Reporter::addAttachment(Attachment::Ptr attachment)
{
    if (!attachment || !Application::isRunning() || !m_configured) return;
    ASIO::EventLoop* loop = eventLoop();
    if (!loop) return;
    loop->post([this, attachment = std::move(attachment)]() mutable { doAddAttachment(std::move(attachment)); });
}

void Reporter::doReport(const std::string& contact, const std::string& text)
{
    if (m_report) {
        LOG_FLT("%s", kAlreadyProcessing);
        // Only the new report is refused: there is no reset() here, or the one in progress would
        // lose its attachments.
        fail(kAlreadyProcessing, 0);
        return;
    }
    m_report = makeRef<Report>(contact, text, m_installationId);
    // An attachment that starts no upload leaves the count; the issue goes without it.
    std::vector<Attachment::Ptr> listed = m_attachments;
    // Walks a copy, because the erase below would invalidate iterators into m_attachments.
    for (const Attachment::Ptr& attachment : listed) {
        if (!attachment->upload()) {
            LOG_FLT("Reporter: an attachment has nothing to upload, the issue goes without it");
            m_attachments.erase(std::find(m_attachments.begin(), m_attachments.end(), attachment));
        }
    }
    if (m_attachments.empty()) {
        ReportRequest::Ptr request;
        sendReport(request, true);
    }
}

void Reporter::doAddAttachment(Attachment::Ptr attachment)
{
    // The end of the uploads is found by comparing counts, so the list must not grow while a
    // report runs.
    if (m_report) {
        LOG_FLT("Couldn't attach a new attachment. Problem report is already processing");
        return;
    }
    attachment->url = m_url + "/uploads.json";
    attachment->user = m_user;
    attachment->key = m_key;
    attachment->loop = eventLoop();
    attachment->ioTimeoutSec = ioTimeoutSec;
    m_attachments.push_back(std::move(attachment));
}

void Reporter::sendReport(ReportRequest::Ptr& request, bool run)
{
    request = nullptr;
    // If an upload failure has already reset the report, the emptied list still leads doReport()
    // here, and this test stops it.
    if (!m_report) return;
    std::string body = "{";
    JSON::ObjectBuilder root(body);
    m_report->write(root);
    root.close();
    ASIO::EventLoop* loop = eventLoop();
    if (m_url.empty() || !loop) {
        reset();
        fail(kNotConfigured, 0);
        return;
    }
    request = ReportRequest::Ptr::adopt(new ReportRequest(*loop));
    try {
        request->setURL(m_url + "/issues.json");
    } catch (const std::exception& e) {
        request = nullptr;
        reset();
        fail(e.what(), 0);
        return;
    }
    request->setPlugin(new Auth::BaseHTTP(m_user, m_key), true);
    request->setIOTimeout(ioTimeoutSec);
    request->setMethod(ASIO::BaseHTTPLoader::POST);
    request->setBody(std::move(body), "application/json");
    if (run) {
        // Stored before run(), so that a callback made during it is recognised as coming from the
        // current request.
        m_request = request;
        request->run();
    }
}

bool Reporter::isListed(const Attachment* attachment) const
{
    return m_report && std::any_of(m_attachments.begin(), m_attachments.end(),
                                   [attachment](const Attachment::Ptr& a) { return a.get() == attachment; });
}

void Reporter::onAttachmentUploaded(Attachment* attachment, const std::string& token)
{
    if (!isListed(attachment)) return;
    std::string path = attachment->request() ? attachment->request()->path() : std::string();
    size_t slash = path.find_last_of("/\\");
    // Both separators count: "logs\app.log" and "logs/app.log" give "app.log", and a path without
    // either is used whole.
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    m_report->uploads.push_back(Report::Upload{token, name, "application/octet-stream"});
    // With three attachments queued and one that started no upload, the second token sends the
    // issue.
    if (m_report->uploads.size() == m_attachments.size()) {
        ReportRequest::Ptr request;
        sendReport(request, true);
    }
}

void Reporter::onAttachmentFailed(Attachment* attachment, const std::string& text, int32_t statusCode)
{
    if (!isListed(attachment)) return;
    LOG_FLT("Attachment upload error: %s status code: %d", text.c_str(), statusCode);
    // One failed upload ends the whole report; the others are dropped with it and their callbacks
    // no longer pass isListed().
    reset();
    fail(text, 0);
}

void Reporter::onAttachmentProgress(Attachment*, uint64_t, uint64_t) {}

void Reporter::onReportCreated(ReportRequest* request)
{
    if (!m_report || request != m_request.get()) return;
    // The text is built before reset(), which may release the last reference to request.
    std::string message = "The issue has been reported. Issue ID: " + request->issueId;
    reset();
    deliver(message);
}

void Reporter::onReportRequestFailed(ReportRequest* request, const std::string& text, int32_t statusCode)
{
    if (!m_report || request != m_request.get()) return;
    reset();
    fail(text, statusCode);
}

void Reporter::fail(const std::string& text, int32_t statusCode)
{
    LOG_FLT("Problem report failed with statuscode = %d and message: %s", statusCode, text.c_str());
    deliver(text);
}

void Reporter::deliver(const std::string& text)
{
    // After the step that ended the report has unwound, so that the attachments it released
    // (and their "Logs.zip") are gone before the user sees the result.
    if (ASIO::EventLoop* loop = eventLoop())
        loop->post([this, text] { deliverNow(text); });
    else
        deliverNow(text);
}

void Reporter::deliverNow(const std::string& text)
{
    if (deliverHook) {
        deliverHook(text);
        return;
    }
    Application* app = Application::instance();
    if (!app) {
        LOG_WRN("Reporter: no application for the result [%s]", text.c_str());
        return;
    }
    app->postToMain([text] {
        // Looked up again on the main thread, as the application may have gone since the post.
        if (Application* current = Application::instance()) current->showReportProblemResult(text);
    });
}

void Reporter::reset()
{
    m_report = nullptr;
    m_request = nullptr;
    m_attachments.clear();
}

} // namespace TKE::ReportProblem
