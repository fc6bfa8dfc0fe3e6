#include "TKD/UxChannel.h"

#include "Log/Log.h"

namespace TKD {

UxChannel::UxChannel()
{
    LOG_MA1("TKD::UxChannel[%p]::UxChannel()", static_cast<void*>(this));
}

UxChannel::~UxChannel()
{
    LOG_MA1("TKD::UxChannel[%p]::~UxChannel()", static_cast<void*>(this));
}

} // namespace TKD
