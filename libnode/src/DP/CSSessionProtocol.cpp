#include "DP/CSSessionProtocol.h"

#include "DP/SessionImpl.h"

namespace DP {

CSSessionProtocol::CSSessionProtocol(SessionImpl& session) : CSProtocol(session), m_session(session)
{
    m_session.addRef();
}

CSSessionProtocol::~CSSessionProtocol()
{
    m_session.releaseRef();
}

} // namespace DP
