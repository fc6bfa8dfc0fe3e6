#pragma once
// Tallik::App::WindowArgs: what a window's entry arguments say it is. Two or fewer arguments: the
// main window (id 1). Three or more: a secondary window whose id is the second argument (decimal)
// and whose payload is the third; the first argument "conf" (exact) makes it the conference
// window, anything else the incoming-call window.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace Tallik::App {

struct WindowArgs {
    enum class Kind { Main, Conference, IncomingCall };

    Kind kind = Kind::Main;
    int32_t windowId = 1;
    QString name;
    QString payload;

    // Throws std::invalid_argument when a secondary window's id is not a decimal number.
    static WindowArgs parse(const QStringList& args);
    // "UX" for the main window, "DW <id>" for the others.
    QString threadName() const;
};

} // namespace Tallik::App
