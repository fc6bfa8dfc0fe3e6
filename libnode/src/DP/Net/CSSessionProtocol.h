#pragma once
// DP::Net::CSSessionProtocol: the server link of a session; holds one use of the session for as long as
// the link exists. Thread: the session's loop.
#include "DP/CSProtocol.h"

namespace DP::Net {

class SessionImpl;

class CSSessionProtocol : public CSProtocol {
public:
    explicit CSSessionProtocol(SessionImpl& session);
    ~CSSessionProtocol() override;

private:
    SessionImpl& m_session;
};

} // namespace DP::Net
