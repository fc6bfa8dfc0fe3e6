#include "ASIO/IConnectionFactory.h"

#include "ASIO/Connection.h"

namespace ASIO {

void IConnectionFactory::onNewConnection(Connection* connection, void*)
{
    connection->start();
}

} // namespace ASIO
