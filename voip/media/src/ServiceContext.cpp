#include "ServiceContext.h"

namespace qv {

ServiceContext& ServiceContext::process()
{
    static ServiceContext context;
    return context;
}

} // namespace qv
