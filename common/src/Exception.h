#pragma once
// Exception: the native core's exception, carrying a message. Thrown by value.
#include "Printable.h"

#include <cstddef>
#include <exception>
#include <string>

class Exception : public std::exception, public Printable {
public:
    Exception() = default;
    explicit Exception(std::string message) : message(std::move(message)) {}
    Exception(const Exception&) = default;
    ~Exception() override = default;

    const char* what() const noexcept override { return message.c_str(); }
    virtual const char* typeName() const noexcept { return "Exception"; }
    std::ostream& print(std::ostream& out) const override { return out << message; }

    std::string message;
};

// Out of memory in a buffer or string.
class MemoryException : public Exception {
public:
    // A failed allocation of n bytes.
    explicit MemoryException(size_t n);
    // A failed reallocation from oldSize to newSize bytes.
    MemoryException(size_t oldSize, size_t newSize);
    const char* typeName() const noexcept override { return "MemoryException"; }
};

// The peer ended its stream in order (a TLS close_notify): handed on like any read error, but an
// ordinary event in the log, not a fault.
class StreamEndException : public Exception {
public:
    using Exception::Exception;
    const char* typeName() const noexcept override { return "StreamEndException"; }
};

[[noreturn]] void throwException(const std::string& text);
[[noreturn]] void throwExceptionf(const char* format, ...) __attribute__((format(printf, 1, 2)));
