#pragma once
// The address of an outside service's endpoint: the host from the executable's setting (a bare host
// is reached over https; a setting with a scheme is used as it is) followed by path.
#include "TKD/UiContext.h"

namespace TKL::Dropbox {

inline QString outsideUrl(const TKD::UiContext& ctx, const char* setting, const QString& path)
{
    QString host = ctx.setting(setting);
    if (!host.contains("://")) host = "https://" + host;
    while (host.endsWith('/')) host.chop(1);
    return host + path;
}

} // namespace TKL::Dropbox
