#pragma once
// TKE::ReportProblem::ReportRequest: the POST that creates the issue; reads the issue's id from a
// 2xx answer and tells the process's reporter (Reporter::instance()) the outcome.
// Reference counted (starts at 1). Thread: its event loop (the engine thread).
#include "ASIO/HTTPLoader.h"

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

    // Issue id of the answer; empty when it named none.
    std::string issueId;

private:
    void readAnswer();
};

} // namespace TKE::ReportProblem
