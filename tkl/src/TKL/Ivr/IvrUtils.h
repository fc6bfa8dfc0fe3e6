#pragma once
// TKL::Ivr::IvrUtils: the generated menu texts of a call flow ("To call Sales press 1, …") and the
// 12-hour form of stored 24-hour times. Stateless; the menu texts are filled through the window's
// text hook (TKL::TklUtils).
#include "TKL/Ivr/IvrWidget.h"

namespace TKD {
class UiContext;
}

namespace TKL::Ivr {

class IvrUtils {
public:
    // Rebuilds the automatic text of every menu's prompt 1 in place; gives the same record.
    static IvrWidget& updateAutoPrompts(TKD::UiContext& ctx, IvrWidget& flow);
    static QString _generateAutoPrompt(TKD::UiContext& ctx, const IvrConfig& menu);
    static QString _generateAutoPromptImpl(TKD::UiContext& ctx, const IvrExtensions::Entry& entry);
    // "16:19" → "4:19pm"; throws std::invalid_argument for anything but a 24-hour time.
    static QString convertTo12HFormat(const QString& time);
};

} // namespace TKL::Ivr
