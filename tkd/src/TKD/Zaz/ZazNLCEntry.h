#pragma once
// TKD::Zaz::ZazNLCEntry: a copy of one number-lookup entry of the native cache: the number, the
// user found for it and the prices (units of 1/100000 dollar). Value record.
#include "tkd_api.h"

#include <QString>

#include <cstdint>

namespace TKD::Zaz {

struct ZazNLCEntry {
    QString number;
    uint64_t userId = 0;
    int32_t callPrice = 0;
    int32_t msgPrice = 0;
    bool loaded = false; // a lookup answer has arrived

    static ZazNLCEntry fromNI(const tkd_zaz_NLCEntry& native);
    // "$d.cc" with a further digit of a cent where it shows; below a cent up to "$0.00xyz".
    static QString strPriceNew(int64_t price);

    QString strCallPrice() const { return strPriceNew(callPrice); }
    QString strMsgPrice() const { return strPriceNew(msgPrice); }
};

} // namespace TKD::Zaz
