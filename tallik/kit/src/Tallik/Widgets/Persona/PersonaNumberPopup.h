#pragma once
// Tallik::Widgets::PersonaNumberPopup: the persona header's popup: every persona of the client
// with its numbers (the selected number checked), its alerts and a way to its subscription page,
// then "Number management". Choosing a persona or a number selects it in the session and closes
// the popup.
#include "TKD/TkdUserSession.h"

#include <cstdint>

class QWidget;

namespace Tallik::Widgets {

class PersonaNumberPopup {
public:
    // Opens the popup under the header; answers its item id.
    static int64_t show(TKD::UiContext& ctx, QWidget* header);
    // Selects the persona (the first of its numbers when none is given) and closes the top item.
    static void selectPersona(TKD::UiContext& ctx, uint64_t userId, TKD::OwnNumber number);
};

} // namespace Tallik::Widgets
