#pragma once
// Fuzz::uiContext, Fuzz::walkElements: for fuzz targets over the chat screens: an offscreen
// application and one UI context on a manual clock whose native functions come from resolve, made
// on first use and kept for the process; and a depth-first walk of an element tree.
#include "Tallik/Chat/Elements/Element.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace Fuzz {

inline TKD::UiContext& uiContext(void* (*resolve)(const char*))
{
    static TKD::UiContext* ctx = [resolve] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_ui";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        return new TKD::UiContext(1, resolve, std::make_unique<TKD::ManualScheduler>());
    }();
    return *ctx;
}

inline void walkElements(Tallik::Chat::Elements::Element& e,
                         const std::function<void(Tallik::Chat::Elements::Element&)>& fn)
{
    fn(e);
    for (auto& c : e.children()) walkElements(*c, fn);
}

} // namespace Fuzz
