#pragma once
// TKL::Utils::FlowModelUtils: the call-flow editor's key helpers: key texts to key numbers and back.
#include <QString>

namespace TKL::Utils {

class FlowModelUtils {
public:
    // "1"…"9" → 0…8, "0" → 9, "*" → 10, "#" → 11, "auto" → 12, "fail_timeout_limit" → 13, else -1.
    static int letterToKey(const QString& text);
    // The key text of a key number; the empty text for any other number.
    static QString keyToLetter(int key);
};

} // namespace TKL::Utils
