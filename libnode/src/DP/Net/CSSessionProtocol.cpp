#include "DP/Net/CSSessionProtocol.h"

#include "DP/Net/SessionImpl.h"

namespace DP::Net {

CSSessionProtocol::CSSessionProtocol(SessionImpl& session) : CSProtocol(session), m_session(session)
{
    m_session.addRef();
}

CSSessionProtocol::~CSSessionProtocol()
{
    m_session.releaseRef();
}

} // namespace DP::Net
