#pragma once
// TKE::ReportProblem::ReportRequest: the POST that creates the issue; reads the issue's id from a
// 2xx answer and tells the process's reporter (Reporter::instance()) the outcome.
// Reference counted (starts at 1). Thread: its event loop (the engine thread).
#include "ASIO/HTTPLoader.h"
#include "Utils/StrSlice.h"

#include <string>

namespace TKE::ReportProblem {

class ReportRequest : public ASIO::HTTPLoader {
public:
    using Ptr = RefObj::Ptr<ReportRequest>;
    static constexpr uint32_t kIOTimeoutSec = 30;

    explicit ReportRequest(ASIO::EventLoop& loop);
    ~ReportRequest() override;

    void onStateChanged() override;
    void onLoadFailed(const std::string& text) override;

    // The id of an issue answer's "issue" object (empty without one); throws Exception for a body
    // that is no JSON.
    static std::string issueIdOf(Utils::StrSlice body);

    // Issue id of the answer; empty when it named none.
    std::string issueId;

private:
    void readAnswer();
};

} // namespace TKE::ReportProblem
