#pragma once
// TKD::Rest::TkdRESTError: the error a web request failed with: type, code, technical detail (desc)
// and the text for the user (mess), as the native request reports them.
#include "TKD/TallikError.h"

namespace TKD::Rest {

class TkdRESTError : public TallikError {
public:
    using TallikError::TallikError;
};

} // namespace TKD::Rest
