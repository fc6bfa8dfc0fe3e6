#pragma once
// TKL::BaseServerRequest: the two reports of a request and its last failure.
#include "TKL/TSRError.h"

#include <functional>
#include <optional>

namespace TKL {

class TallikServerRequest;

class BaseServerRequest {
public:
    using OnSuccess = std::function<void(TallikServerRequest&)>;
    using OnError = std::function<void(TallikServerRequest&, const TSRError&)>;

    virtual ~BaseServerRequest() = default;
    const std::optional<TSRError>& error() const { return m_error; }

    // Keeps the two reports; a request class begins its exchange after this.
    virtual void start(OnSuccess onSuccess = nullptr, OnError onError = nullptr)
    {
        m_onSuccess = std::move(onSuccess);
        m_onError = std::move(onError);
    }
    // Forgets the two reports.
    virtual void dispose()
    {
        m_onSuccess = nullptr;
        m_onError = nullptr;
    }

protected:

    std::optional<TSRError> m_error;
    OnSuccess m_onSuccess;
    OnError m_onError;
};

} // namespace TKL
