// The records of the voicemail player, downloader and audio player against their description.
#include "tkd_api.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Pins the byte layout of the records, so a field that is moved or resized fails here instead of
// being misread by code that relies on these offsets.
TEST(MediaRecords, LayoutsMatchTheirDescription)
{
    // In the rows that start with sizeof, the offset member carries the size of the whole record,
    // so one comparison serves both kinds of row.
    struct Field {
        const char* name;
        size_t offset, expected;
    };
    // The numbers include alignment gaps and assume 64-bit pointers: levels is a pointer at 32 and
    // levelsCount follows at 40. A change to a record has to be matched here by hand.
    const Field fields[] = {
        {"tkd_vmp_Info.playing", offsetof(tkd_vmp_Info, playing), 0},
        {"tkd_vmp_Info.state", offsetof(tkd_vmp_Info, state), 4},
        {"tkd_vmp_Info.duration", offsetof(tkd_vmp_Info, duration), 8},
        {"tkd_vmp_Info.position", offsetof(tkd_vmp_Info, position), 12},
        {"tkd_vmp_Info.totalSize", offsetof(tkd_vmp_Info, totalSize), 16},
        {"tkd_vmp_Info.downloaded", offsetof(tkd_vmp_Info, downloaded), 24},
        {"tkd_vmp_Info.levels", offsetof(tkd_vmp_Info, levels), 32},
        {"tkd_vmp_Info.levelsCount", offsetof(tkd_vmp_Info, levelsCount), 40},
        {"tkd_vmp_Info.transcriptState", offsetof(tkd_vmp_Info, transcriptState), 44},
        {"sizeof tkd_vmp_Info", sizeof(tkd_vmp_Info), 48},
        {"tkd_dnl_Link.index", offsetof(tkd_dnl_Link, index), 0},
        {"tkd_dnl_Link.onChanged", offsetof(tkd_dnl_Link, onChanged), 8},
        {"sizeof tkd_dnl_Link", sizeof(tkd_dnl_Link), 16},
        {"tkd_dnl_Status.expectedSize", offsetof(tkd_dnl_Status, expectedSize), 0},
        {"tkd_dnl_Status.downloaded", offsetof(tkd_dnl_Status, downloaded), 8},
        {"tkd_dnl_Status.state", offsetof(tkd_dnl_Status, state), 16},
        {"sizeof tkd_dnl_Status", sizeof(tkd_dnl_Status), 24},
        {"tkd_ap_Info.state", offsetof(tkd_ap_Info, state), 0},
        {"tkd_ap_Info.duration", offsetof(tkd_ap_Info, duration), 4},
        {"tkd_ap_Info.position", offsetof(tkd_ap_Info, position), 8},
        {"sizeof tkd_ap_Info", sizeof(tkd_ap_Info), 12},
    };
    // EXPECT lets the loop go on after a mismatch, so one run names each field that moved.
    for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
}

} // namespace
