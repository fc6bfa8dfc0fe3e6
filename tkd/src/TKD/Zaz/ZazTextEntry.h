#pragma once
// TKD::Zaz::ZazTextEntry: one run of a message text (1 plain, 2 link, 3 mention with the user id
// as value), and the walk that cuts a native text view into its runs. Plain values; any thread.
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace TKD::Zaz {

struct ZazTextEntry {
    // The run's kind (tkd_zaz_TextPiece.kind); a plain enum, as the runs are plain values.
    enum Kind : uint32_t { Plain = 1, Link = 2, Mention = 3 };

    QString text;
    uint32_t type = 0;
    uint64_t value = 0;

    // The runs of text in order, each decoded on its own (malformed UTF-8 allowed). A run is
    // clamped to the bytes left in the view and a run that does not fit ends the walk; a count
    // that is negative as a signed number, or runs without an array, read as no runs.
    static std::vector<ZazTextEntry> walk(const tkd_EString& text, const tkd_zaz_TextPiece* runs, uint32_t count);
};

} // namespace TKD::Zaz
