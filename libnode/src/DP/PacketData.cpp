#include "DP/PacketData.h"

#include "DP/SessionImpl.h"

#include "Log/Log.h"

namespace DP::PacketDataSupport {

void holdSession(SessionImpl& session) noexcept
{
    session.addRef();
}

void dropSession(SessionImpl& session)
{
    session.releaseRef();
}

void unexpectedCall(const char* kind, const char* call)
{
    LOG_PNC("Unexpected call %s::%s()", kind, call);
}

} // namespace DP::PacketDataSupport
