/*
 * Turns a window's argument list into its kind, id, name and payload, and derives its thread's
 * name from them.
 */
#include "Tallik/App/WindowArgs.h"

#include <algorithm>
#include <stdexcept>

namespace Tallik::App {

WindowArgs WindowArgs::parse(const QStringList& args)
{
    WindowArgs out;
    if (args.size() <= 2) return out;
    bool ok = false;
    const QString& id = args.at(1);
    const int32_t value = id.toInt(&ok, 10);
    // toInt takes a sign and surrounding blanks; an id is digits only.
    const bool digits =
        !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Both tests are needed: "+5" converts but is not digits only, while "2147483648" is digits
    // only but overflows toInt, which then clears ok.
    if (!ok || !digits) throw std::invalid_argument("Invalid window id [" + id.toStdString() + "]");
    out.kind = args.at(0) == QLatin1String("conf") ? Kind::Conference : Kind::IncomingCall;
    out.windowId = value;
    out.name = args.at(0);
    out.payload = args.at(2);
    return out;
}

QString WindowArgs::threadName() const
{
    return kind == Kind::Main ? QStringLiteral("UX") : QStringLiteral("DW %1").arg(windowId);
}

} // namespace Tallik::App
