#pragma once
// TKE::UI::WindowRequestTask: a user-session task that hands the main window one request with a
// text payload (type 0, from the main window itself) and then shows the window. Nothing happens
// without a main window.
#include "TKE/UI/UserSessionTask.h"

#include <cstdint>
#include <string>

namespace TKE::UI {

class WindowRequestTask : public UserSessionTask {
public:
    WindowRequestTask(uint32_t request, std::string payload) : m_request(request), m_payload(std::move(payload)) {}

    void run() override;

    uint32_t request() const noexcept { return m_request; }
    const std::string& payload() const noexcept { return m_payload; }

private:
    uint32_t m_request;
    std::string m_payload;
};

} // namespace TKE::UI
