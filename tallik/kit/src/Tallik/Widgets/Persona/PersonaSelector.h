#pragma once
// Tallik::Widgets::PersonaSelector: a bordered box showing one persona (its contact's avatar and
// name); a tap drops down the list of every persona and hands the chosen one to the callback. It
// changes nothing in the session; the caller rebuilds it with the new persona.
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {
class ZazPersona;
}

namespace Tallik::Widgets {

class PersonaSelector {
public:
    static constexpr int kListMaxHeight = 192;
    using OnSelected = std::function<void(const std::shared_ptr<TKD::Zaz::ZazPersona>&)>;

    static QWidget* build(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazPersona>& persona,
                          OnSelected onSelected);
    // The name in the title look, with the verified mark when verified.
    static QWidget* userName(TKD::UiContext& ctx, bool verified, const QString& name);
    // Drops the list under anchor; answers its item id.
    static int64_t _openList(TKD::UiContext& ctx, QWidget* anchor, OnSelected onSelected);
};

} // namespace Tallik::Widgets
