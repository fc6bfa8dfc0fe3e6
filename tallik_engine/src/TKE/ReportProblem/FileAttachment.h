#pragma once
// TKE::ReportProblem::FileAttachment: one file chosen in the report dialog, uploaded unchanged.
// Thread: as Attachment.
#include "TKE/ReportProblem/Attachment.h"

namespace TKE::ReportProblem {

class FileAttachment : public Attachment {
public:
    explicit FileAttachment(std::filesystem::path path);
    ~FileAttachment() override;

    // Nothing for an empty path.
    bool upload() override;

    std::filesystem::path path;
};

} // namespace TKE::ReportProblem
