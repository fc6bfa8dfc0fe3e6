/*
 * Passes the chosen file's path to the base class; upload() yields true only if that call succeeds
 * and started() then holds as well.
 */
#include "TKE/ReportProblem/FileAttachment.h"

#include "Log/Log.h"

namespace TKE::ReportProblem {

FileAttachment::FileAttachment(std::filesystem::path file) : path(std::move(file))
{
    LOG_DBG("FileAttachment[%p]::FileAttachment()", static_cast<void*>(this));
}

FileAttachment::~FileAttachment()
{
    LOG_DBG("FileAttachment[%p]::~FileAttachment()", static_cast<void*>(this));
}

bool FileAttachment::upload()
{
    if (path.empty()) return false;
    return uploadFile(path, true) && started();
}

} // namespace TKE::ReportProblem
