/*
 * Builds the text of a failure in the constructor, so what() can be noexcept and return a pointer
 * into the object itself. A derived class passes its own name to the base, or replaces the
 * finished text through setText. The JSON exchange throws or hands on these types as
 * std::exception_ptr, and receivers tell them apart by type, not by text.
 */
#pragma once
// The failures of the web-API request framework. ServerApiException is the base of all but
// InterruptedException; what() is the class name, ": " and errors (ServerApiServerException:
// "ServerApiServerException [<retcode>, <errorDescription>]").
#include "TallikRest/Json.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace TallikRest {

class ServerApiException : public std::exception {
public:
    // m_errors is declared before m_text and so is initialised first; the text must read m_errors,
    // because errors has already been moved from. With errors "Time out" and name
    // "ServerApiNetworkException" it becomes "ServerApiNetworkException: Time out".
    explicit ServerApiException(QString errors = {}, const char* name = "ServerApiException")
        : m_errors(std::move(errors)), m_text(std::string(name) + ": " + m_errors.toStdString())
    {}
    const QString& errors() const { return m_errors; }
    const char* what() const noexcept override { return m_text.c_str(); }

protected:
    // Replaces the string what() points into, so a pointer taken earlier must not be used
    // afterwards.
    void setText(std::string text) { m_text = std::move(text); }
    QString m_errors;

private:
    std::string m_text;
};

class ServerApiServerException : public ServerApiException {
public:
    // Reads "error_description", "errors" and "rand" of response; any of them of another type
    // leaves errors empty and no description.
    ServerApiServerException(int64_t retcode, Json response);
    int64_t retcode() const { return m_retcode; }
    const std::optional<QString>& errorDescription() const { return m_description; }
    const Json& response() const { return m_response; }

private:
    // ServerRequest::validate creates this exception for a non-zero code only.
    int64_t m_retcode;
    std::optional<QString> m_description;
    Json m_response;
};

class ServerApiInvalidTokenException : public ServerApiException {
public:
    ServerApiInvalidTokenException() : ServerApiException({}, "ServerApiInvalidTokenException") {}
};

class ServerApiParseResponseException : public ServerApiException {
public:
    explicit ServerApiParseResponseException(QString errors)
        : ServerApiException(std::move(errors), "ServerApiParseResponseException")
    {}
};

class ServerApiNetworkException : public ServerApiException {
public:
    explicit ServerApiNetworkException(QString errors = "Time out")
        : ServerApiException(std::move(errors), "ServerApiNetworkException")
    {}
};

class ServerApiInternalException : public ServerApiException {
public:
    explicit ServerApiInternalException(QString errors)
        : ServerApiException(std::move(errors), "ServerApiInternalException")
    {}
};

class ServerApiIllegalArgumentException : public ServerApiException {
public:
    ServerApiIllegalArgumentException() : ServerApiException({}, "ServerApiIllegalArgumentException") {}
};

// A handler for ServerApiException does not catch this one, so an interruption needs a clause of
// its own or one for std::exception.
class InterruptedException : public std::exception {
public:
    const char* what() const noexcept override { return "InterruptedException"; }
};

} // namespace TallikRest
