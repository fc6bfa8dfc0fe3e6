#pragma once
// qv::VoIPException: the media engine's exception, one message text.
#include <exception>
#include <string>

namespace qv {

class VoIPException : public std::exception {
public:
    explicit VoIPException(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

} // namespace qv
