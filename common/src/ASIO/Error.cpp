#include "ASIO/Error.h"

#include "Log/Log.h"

#include <boost/asio/error.hpp>

namespace ASIO {

Error::Error(std::string message) : message(std::move(message)) {}

Error::Error(const boost::system::error_code& ec) : isSystem(true), code(ec.value()), message(ec.message()) {}

Error::Error(std::string message, int32_t code) : code(code), message(std::move(message)) {}

bool Error::isAborted() const noexcept
{
    return isSystem && code == boost::asio::error::operation_aborted;
}

void Error::print(const char* where, const char* operation) const
{
    if (orderlyEnd)
        LOG_INF("%s error on %s - %s", where, operation, message.c_str());
    else if (isAborted())
        LOG_FLT("%s error on %s - canceled", where, operation);
    else
        LOG_FLT("%s error on %s - %s", where, operation, message.c_str());
}

} // namespace ASIO
