#pragma once
// TallikRest::HttpUtils: joining URLs and writing queries and form bodies (UTF-8, unreserved
// characters kept, space as "+", every other byte as upper-case %XX).
#include "TallikRest/Json.h"

#include <QString>

namespace TallikRest {

class HttpUtils {
public:
    // url and path with exactly one "/" at the seam; url alone when either is empty.
    static QString appendPathToUrl(const QString& url, const QString& path);
    // url with the query of params added ("?" or "&" as needed); url unchanged for no params.
    static QString appendParamsToUrl(const QString& url, const Json& params);
    // The query text of an object's entries in order; entries with an empty key are left out.
    static QString urlPramsToString(const Json& params);
    // One query component.
    static QString encodeComponent(const QString& text);
    // A path segment from outside data: everything but the unreserved characters as %XX.
    static QString encodePathSegment(const QString& text);
};

} // namespace TallikRest
