#pragma once
// TKL::Ivr::IvrUtils: the generated menu texts of a call flow ("To call Sales press 1, …") and the
// 12-hour form of stored 24-hour times. Stateless.
#include "TKL/Ivr/IvrWidget.h"

namespace TKL::Ivr {

class IvrUtils {
public:
    // Rebuilds the automatic text of every menu's prompt 1 in place; gives the same record.
    static IvrWidget& updateAutoPrompts(IvrWidget& flow);
    static QString _generateAutoPrompt(const IvrConfig& menu);
    static QString _generateAutoPromptImpl(const IvrExtensions::Entry& entry);
    // "16:19" → "4:19pm"; throws std::invalid_argument for anything but a 24-hour time.
    static QString convertTo12HFormat(const QString& time);
};

} // namespace TKL::Ivr
