#pragma once
// ASIO::Error: an I/O or protocol error (code and text) handed to protocols' onIOError.
#include <boost/system/error_code.hpp>

#include <cstdint>
#include <string>

namespace ASIO {

class Error {
public:
    // Our own codes.
    static constexpr int32_t kIOTimeout = 138; // "IO Timeout"
    static constexpr int32_t kGeneric = -1;    // exceptions, "No suitable endpoint found" ...

    // A text alone (code 0).
    explicit Error(std::string message);
    // A system error code.
    explicit Error(const boost::system::error_code& ec);
    // A text and a code.
    Error(std::string message, int32_t code);
    Error(const Error&) = default;
    Error& operator=(const Error&) = default;
    virtual ~Error() = default;

    // An operation cancelled by a close or a shutdown.
    bool isAborted() const noexcept;
    // Logs "<where> error on <operation> - <message|canceled>" at FLT (INF for an orderly end).
    void print(const char* where, const char* operation) const;

    bool isSystem = false;
    // The peer ended the stream in order (StreamEndException).
    bool orderlyEnd = false;
    int32_t code = 0;
    std::string message;
};

} // namespace ASIO
