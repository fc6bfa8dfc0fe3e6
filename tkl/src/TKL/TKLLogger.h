#pragma once
// TKL::TKLLogger: the request library's log, written to the window's native log.
#include <QString>

namespace TKD {
class UiContext;
}

namespace TKL {

class TKLLogger {
public:
    static void debugLog(TKD::UiContext& ctx, const QString& text);
    static void infoLog(TKD::UiContext& ctx, const QString& text);
    static void errorLog(TKD::UiContext& ctx, const QString& text);
};

} // namespace TKL
