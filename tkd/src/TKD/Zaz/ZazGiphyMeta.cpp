/*
 * Reads the GIF's id and checks its size keys.
 */
#include "TKD/Zaz/ZazGiphyMeta.h"

namespace TKD::Zaz {

// Width and height are parsed only as a check: a bad one rejects the whole GIF, though neither is
// kept.
ZazGiphyMeta ZazGiphyMeta::fromJSON(const Json& appMeta)
{
    using namespace ZazMetaJson;
    const Json& g = reqObject(appMeta, "giphy");
    ZazGiphyMeta r;
    r.id = reqText(g, "id");
    (void)sizeValue(g, "width");
    (void)sizeValue(g, "height");
    return r;
}

double ZazGiphyMeta::sizeValue(const Json& o, const char* key)
{
    const Json& v = ZazMetaJson::required(o, key);
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(v.get_ref<const std::string&>()).trimmed().toDouble(&ok);
        if (ok) return d;
        ZazMetaJson::fail(key, "number text expected");
    }
    ZazMetaJson::fail(key, "number expected");
}

} // namespace TKD::Zaz
