#pragma once
// TKE::ReportProblem::Report: the content of one problem report (subject, description, the
// tracker's fixed ids and the upload entries in the order the uploads finished) and its JSON form
// as the member "issue" of the issue-creation body. Reference counted; engine thread.
#include "JSON/Writer.h"
#include "RefObj.h"
#include "Utils/Version.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TKE::ReportProblem {

class Report : public RefObj {
public:
    using Ptr = RefObj::Ptr<Report>;

    struct Upload {
        std::string token;
        std::string fileName;
        std::string contentType;
    };

    // With the application's version and the recorded operating-system version.
    Report(const std::string& contact, const std::string& text, const std::string& installationId);
    Report(const std::string& contact, const std::string& text, const std::string& installationId,
           const Utils::Version& appVersion, const Utils::Version& osVersion);
    ~Report() override;

    // Appends the member "issue" to the object being written.
    void write(JSON::ObjectBuilder& parent) const;

    std::string subject;
    std::string description;
    const uint32_t trackerId = 1;
    const uint32_t statusId = 1;
    const uint32_t assignedToId = 6;
    const uint32_t priorityId = 2;
    const uint32_t projectId = 1;
    std::vector<Upload> uploads;
};

} // namespace TKE::ReportProblem
