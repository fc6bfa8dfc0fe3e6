#include "MTE/NetworkSetting.h"

namespace qv::MTE {

NetworkSetting& NetworkSetting::process()
{
    static NetworkSetting setting;
    return setting;
}

} // namespace qv::MTE
