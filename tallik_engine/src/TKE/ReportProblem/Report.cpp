/*
 * Turns a report's texts and ids into the JSON that creates an issue. The constructor fixes
 * subject and description; upload entries are added from outside, and write() reads it all at the
 * end, appending to a string that its nested builders share.
 */
#include "TKE/ReportProblem/Report.h"

#include "Log/Log.h"
#include "TKE/Application.h"
#include "TKE/DiagJson.h"

namespace TKE::ReportProblem {

namespace {

// Before an application exists, or after it is gone, a default version stands in.
Utils::Version appVersion()
{
    Application* app = Application::instance();
    return app ? app->version : Utils::Version();
}

} // namespace

Report::Report(const std::string& contact, const std::string& text, const std::string& installationId)
    : Report(contact, text, installationId, appVersion(), Application::osVersion())
{}

Report::Report(const std::string& contact, const std::string& text, const std::string& installationId,
               const Utils::Version& app, const Utils::Version& os)
{
    subject = "User report: Tallik " + app.toString() + " win-" + os.toString();
    // Contact and installation id each get a line of their own, and the user's text follows
    // unaltered.
    description = "Contact: " + contact + "\r\nInstallation ID: " + installationId + "\r\n" + text;
    LOG_DBG("Report[%p]::Report()", static_cast<void*>(this));
}

Report::~Report()
{
    LOG_DBG("Report[%p]::~Report()", static_cast<void*>(this));
}

void Report::write(JSON::ObjectBuilder& parent) const
{
    parent.rawKey("issue");
    // The brace is written by hand because the nested builder is given just the target string; it
    // must be closed before parent writes again, or the members would mix.
    parent.target->push_back('{');
    JSON::ObjectBuilder issue(parent.target);
    DiagJson::addIfSet(issue, "subject", subject);
    DiagJson::addIfSet(issue, "description", description);
    DiagJson::addNumber(issue, "tracker_id", trackerId);
    DiagJson::addNumber(issue, "status_id", statusId);
    DiagJson::addNumber(issue, "assigned_to_id", assignedToId);
    DiagJson::addNumber(issue, "priority_id", priorityId);
    DiagJson::addNumber(issue, "project_id", projectId);
    issue.rawKey("uploads");
    issue.target->push_back('[');
    JSON::ArrayBuilder list(issue.target);
    for (const Upload& upload : uploads) {
        JSON::ObjectBuilder entry = JSON::Writer::openObject(list);
        DiagJson::addIfSet(entry, "token", upload.token);
        DiagJson::addIfSet(entry, "filename", upload.fileName);
        DiagJson::addIfSet(entry, "content_type", upload.contentType);
        entry.close();
    }
    list.close();
    issue.close();
}

} // namespace TKE::ReportProblem
