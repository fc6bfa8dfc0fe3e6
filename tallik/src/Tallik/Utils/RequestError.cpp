/*
 * Rethrowing is how the type behind an exception_ptr is found. A null pointer throws nothing and
 * ends in the type 0 error; a missing description becomes an empty string.
 */
#include "Tallik/Utils/RequestError.h"

#include "TallikRest/ServerApiException.h"

namespace Tallik::Utils {

TKD::Rest::TkdRESTError requestError(std::exception_ptr error)
{
    try {
        if (error) std::rethrow_exception(error);
    } catch (const TallikRest::ServerApiServerException& e) {
        return TKD::Rest::TkdRESTError(4, e.retcode(), std::nullopt, e.errorDescription().value_or(QString()));
    } catch (...) {}
    return TKD::Rest::TkdRESTError(0, 0, std::nullopt, QString());
}

} // namespace Tallik::Utils
