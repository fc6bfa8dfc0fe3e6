/*
 * Turns the end of the issue request into a call on the reporter. A 2xx answer goes through
 * readAnswer(), which succeeds or fails by whether the body parses; a failed load goes to
 * onLoadFailed(). If no reporter exists, the outcome is dropped.
 */
#include "TKE/ReportProblem/ReportRequest.h"

#include "JSON/Object.h"
#include "Log/Log.h"
#include "TKE/DiagJson.h"
#include "TKE/ReportProblem/Reporter.h"

#include <exception>

namespace TKE::ReportProblem {

ReportRequest::ReportRequest(ASIO::EventLoop& loop) : ASIO::HTTPLoader(loop, nullptr, 4096)
{
    setIOTimeout(kIOTimeoutSec);
    LOG_DBG("ReportRequest[%p]::ReportRequest()", static_cast<void*>(this));
}

ReportRequest::~ReportRequest()
{
    LOG_DBG("ReportRequest[%p]::~ReportRequest()", static_cast<void*>(this));
}

void ReportRequest::onStateChanged()
{
    if (DiagJson::endedWith2xx(*this)) readAnswer();
}

void ReportRequest::readAnswer()
{
    Reporter* reporter = Reporter::instance();
    try {
        issueId = issueIdOf(DiagJson::bodyOf(*this));
    } catch (const std::exception& e) {
        // An answer of status 201 with an unreadable body is thus a failure that carries status
        // 201.
        if (reporter) reporter->onReportRequestFailed(this, e.what(), static_cast<int32_t>(responseHeader->status));
        return;
    }
    if (reporter) reporter->onReportCreated(this);
}

std::string ReportRequest::issueIdOf(Utils::StrSlice body)
{
    JSON::Object root;
    DiagJson::parse(body, root);
    JSON::Object* issue = root.findObject("issue");
    return issue ? issue->getString("id", JSON::Text()).str() : std::string();
}

void ReportRequest::onLoadFailed(const std::string& text)
{
    // No header has arrived when the connection itself failed, so the status is then 0.
    int32_t status = responseHeader ? static_cast<int32_t>(responseHeader->status) : 0;
    if (Reporter* reporter = Reporter::instance()) reporter->onReportRequestFailed(this, text, status);
}

} // namespace TKE::ReportProblem
