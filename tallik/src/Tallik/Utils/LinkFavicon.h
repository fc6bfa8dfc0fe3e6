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
        return QString("LinkFavicon{url: %1, width: %2, height: %3, format: %4}")
            .arg(url)
            .arg(width)
            .arg(height)
            .arg(format);
    }
};

} // namespace Tallik::Utils
