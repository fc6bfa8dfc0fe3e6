#pragma once
// TKL::Utils::FlowModelUtils: the call-flow editor's key helpers: key texts to key numbers and back, the
// letters shown for keys and the keys a menu has left.
#include <QString>

#include <vector>

namespace TKL::Ivr {
struct IvrConfig;
}

namespace TKL::Utils {

class FlowModelUtils {
public:
    // "1"…"9" → 0…8, "0" → 9, "*" → 10, "#" → 11, "auto" → 12, "fail_timeout_limit" → 13, else -1.
    static int letterToKey(const QString& text);
    // The key text of a key number; the empty text for any other number.
    static QString keyToLetter(int key);
    // What the editor shows for a key number: "1"…"9", "0", "*", "#", "S" (12), "T" (13), else "".
    static QString shownLetter(int key);
    static bool isSpecialKey(int key) { return key == 12 || key == 13; }
    // The key numbers, ascending, that no option of the menu uses; without 12 and 13 with noSpecials.
    static std::vector<int> getIvrAvailableDtmfKeys(const TKL::Ivr::IvrConfig& menu, bool noSpecials);
};

} // namespace TKL::Utils
