/*
 * Converts between key texts and key numbers through one table, whose positions are the key
 * numbers.
 */
#include "TKL/Utils/FlowModelUtils.h"

#include "TKL/Ivr/IvrConfig.h"

namespace TKL::Utils {

namespace {

// Reordering entries would renumber the keys, and 12 and 13 are also written out in shownLetter
// and isSpecialKey.
const char* const kKeys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "*", "#", "auto", "fail_timeout_limit"};
constexpr int kKeyCount = int(sizeof kKeys / sizeof kKeys[0]);

} // namespace

int FlowModelUtils::letterToKey(const QString& text)
{
    for (int i = 0; i < kKeyCount; ++i)
        if (text == QLatin1String(kKeys[i])) return i;
    return -1;
}

QString FlowModelUtils::keyToLetter(int key)
{
    return key >= 0 && key < kKeyCount ? QString::fromLatin1(kKeys[key]) : QString();
}

QString FlowModelUtils::shownLetter(int key)
{
    if (key == 12) return QStringLiteral("S");
    if (key == 13) return QStringLiteral("T");
    return keyToLetter(key);
}

std::vector<int> FlowModelUtils::getIvrAvailableDtmfKeys(const TKL::Ivr::IvrConfig& menu, bool noSpecials)
{
    std::vector<int> keys;
    // With options on keys 0 and 1 and noSpecials set, the result is 2 to 11.
    for (int k = 0; k < kKeyCount; ++k)
        if (!(noSpecials && isSpecialKey(k)) && !menu.extensions.find(k)) keys.push_back(k);
    return keys;
}

} // namespace TKL::Utils
