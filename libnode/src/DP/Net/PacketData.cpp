/*
 * Keeps the session calls and the logging out of the PacketData template, whose header has
 * SessionImpl only as a declaration.
 */
#include "DP/Net/PacketData.h"

#include "DP/Net/SessionImpl.h"

#include "Log/Log.h"

namespace DP::Net::PacketDataSupport {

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

} // namespace DP::Net::PacketDataSupport
