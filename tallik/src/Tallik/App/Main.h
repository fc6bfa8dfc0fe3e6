#pragma once
// Tallik::App::Main: the app shell's entry for one window, run by the module's tkapp_create once
// the window's context has started (bindings, log thread name, window channel). It reads the
// window kind from the entry arguments, logs the start, wires the window and makes its root
// widget (an AppWindow) under parent. Whatever it throws is a "[ZONE GUARD]" panic line and
// gives no root: the window then shows nothing.
#include <QStringList>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::App {

class Main {
public:
    static QWidget* run(TKD::UiContext& ctx, const QStringList& args, QWidget* parent);
};

} // namespace Tallik::App
