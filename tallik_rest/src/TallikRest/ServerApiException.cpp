/*
 * Builds the exception for a server error from its return code and JSON response, whose details
 * are optional: a response that cannot be read leaves them empty and the return code still gets
 * through.
 */
#include "TallikRest/ServerApiException.h"

namespace TallikRest {

ServerApiServerException::ServerApiServerException(int64_t retcode, Json response)
    : ServerApiException({}, "ServerApiServerException"), m_retcode(retcode), m_response(std::move(response))
{
    // All or nothing: the fields are set only after every read has succeeded, so an "errors" that
    // is an array also drops a valid description.
    try {
        std::optional<QString> description = JsonRead::text(m_response, "error_description");
        QString errors;
        if (JsonRead::member(m_response, "errors")) errors = JsonRead::text(m_response, "errors").value_or(QString());
        // The number itself is discarded; a rand of the wrong type makes the read throw and so
        // drops both texts.
        if (JsonRead::member(m_response, "rand")) JsonRead::integer(m_response, "rand");
        m_description = std::move(description);
        m_errors = std::move(errors);
    } catch (const std::exception&) {
        m_description.reset();
        m_errors.clear();
    }
    setText("ServerApiServerException [" + std::to_string(m_retcode) + ", " +
            (m_description ? m_description->toStdString() : std::string("null")) + "]");
}

} // namespace TallikRest
