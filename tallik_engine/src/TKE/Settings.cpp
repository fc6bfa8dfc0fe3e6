#include "TKE/Settings.h"

#ifndef TK_WEB_HOST
#define TK_WEB_HOST ""
#endif
#ifndef TK_API_CLIENT_ID
#define TK_API_CLIENT_ID ""
#endif
#ifndef TK_API_CLIENT_SECRET
#define TK_API_CLIENT_SECRET ""
#endif
#ifndef TK_WEB_SITE_URL
#define TK_WEB_SITE_URL ""
#endif
#ifndef TK_CONFIG_URL
#define TK_CONFIG_URL ""
#endif
#ifndef TK_TRACKER_URL
#define TK_TRACKER_URL ""
#endif
#ifndef TK_TRACKER_USER
#define TK_TRACKER_USER ""
#endif
#ifndef TK_TRACKER_KEY
#define TK_TRACKER_KEY ""
#endif

namespace TKE {

Settings Settings::defaults()
{
    Settings s;
    s.webHost = TK_WEB_HOST;
    s.apiClientId = TK_API_CLIENT_ID;
    s.apiClientSecret = TK_API_CLIENT_SECRET;
    s.webSiteURL = TK_WEB_SITE_URL;
    s.configURL = TK_CONFIG_URL;
    s.trackerURL = TK_TRACKER_URL;
    s.trackerUser = TK_TRACKER_USER;
    s.trackerKey = TK_TRACKER_KEY;
    return s;
}

Settings& Settings::current()
{
    static Settings s = defaults();
    return s;
}

} // namespace TKE
