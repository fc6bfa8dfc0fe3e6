#pragma once
// JSON::Kind: the kind code every JSON entry and every reported value carries.
#include <cstdint>

namespace JSON {

enum class Kind : int32_t {
    String = 1,  // text with escapes decoded, without the quotes
    Number = 2,  // the number text as it stood in the source or as it was formatted
    Boolean = 3, // "true" or "false"
    Null = 4,    // "null"
    Object = 5,
    Array = 6,
    Word = 7, // any other bare word the reader accepted
    Raw = 8,  // text the writer copies verbatim
};

} // namespace JSON
