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

protected:
    void storeCallbacks(OnSuccess s, OnError e)
    {
        m_onSuccess = std::move(s);
        m_onError = std::move(e);
    }
    void forgetCallbacks()
    {
        m_onSuccess = nullptr;
        m_onError = nullptr;
    }

    std::optional<TSRError> m_error;
    OnSuccess m_onSuccess;
    OnError m_onError;
};

} // namespace TKL
