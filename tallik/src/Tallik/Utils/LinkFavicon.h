#pragma once
// Tallik::Utils::LinkFavicon: one icon of a web page: its address, size (0 when unknown) and
// format (the file extension; "ico" for the site's default icon).
#include <QString>

namespace Tallik::Utils {

struct LinkFavicon {
    QString url;
    int width = 0;
    int height = 0;
    QString format;

    QString toString() const
    {
        // Concatenated: a URL's percent escapes ("%2F") would read as arg() place markers.
        return "LinkFavicon{url: " + url + ", width: " + QString::number(width) +
               ", height: " + QString::number(height) + ", format: " + format + "}";
    }
};

} // namespace Tallik::Utils
