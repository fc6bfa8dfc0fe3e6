#pragma once
// The generated case tables (CaseTables.cpp, from scripts/gen_case_tables.py): sorted ranges of
// code points [first, first + count) mapping onto [mapped, mapped + count).
#include <cstddef>
#include <cstdint>

namespace Utils {

struct CaseRange {
    uint32_t first;
    uint32_t mapped : 24;
    uint32_t count : 8;
};

// Lower-case letters onto their simple upper case.
extern const CaseRange kLowerCaseRanges[];
extern const size_t kLowerCaseRangesSize;
// Simple case folding: upper case (and other folded code points) onto the folded form.
extern const CaseRange kUpperCaseRanges[];
extern const size_t kUpperCaseRangesSize;

// The range holding cp, or null.
const CaseRange* findCaseRange(const CaseRange* table, size_t size, uint32_t cp) noexcept;

} // namespace Utils
