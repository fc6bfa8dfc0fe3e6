#pragma once
// ASIO::IConnectionFactory: gives an acceptor a fresh connection for each client and takes it
// back once accepted. Thread: the acceptor's loop.
namespace ASIO {

class Connection;

class IConnectionFactory {
public:
    virtual ~IConnectionFactory() = default;
    // A new, unconnected connection (owned by the caller as a shared pointer), or null to stop.
    virtual Connection* createConnection(void* context) = 0;
    // An accepted connection; the base starts it.
    virtual void onNewConnection(Connection* connection, void* context);
};

} // namespace ASIO
