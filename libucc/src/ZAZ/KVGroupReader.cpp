/*
 * Rejects an entry that opens no group by throwing, with its key in hex.
 */
#include "ZAZ/KVGroupReader.h"

#include "Exception.h"
#include "Utils/Format.h"

namespace ZAZ {

void KVGroupReader::needGroup(const UCP::PKT::KVCursor& cursor)
{
    if (!cursor.isGroupOpen())
        throw Exception(Utils::format("KV Entry 0x%08X type mismatch, need GROUP", cursor.key()));
}

} // namespace ZAZ
