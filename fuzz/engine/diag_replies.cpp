// Feeds arbitrary reply bodies to the readers of the issue tracker's upload and issue answers and
// of the event reply: a reader may refuse a body (Exception) but must never crash, hang or read
// out of bounds.
#include "FuzzLog.h"
#include "TKE/EventTracker/EventRequest.h"
#include "TKE/ReportProblem/Attachment.h"
#include "TKE/ReportProblem/ReportRequest.h"

#include <cstdint>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::string text(reinterpret_cast<const char*>(data), size);
    Utils::StrSlice body(text.data(), static_cast<int32_t>(text.size()));
    (void)TKE::ReportProblem::Attachment::uploadToken(body);
    try {
        (void)TKE::ReportProblem::ReportRequest::issueIdOf(body);
    } catch (const std::exception&) {}
    try {
        (void)TKE::EventTracker::EventRequest::retcodeOf(body);
    } catch (const std::exception&) {}
    return 0;
}
