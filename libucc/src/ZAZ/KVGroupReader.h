#pragma once
// ZAZ::KVGroupReader: the walk the record readers share over one key/value group: step into
// the group opener at the cursor (when asked), hand every entry to the record up to the closing key
// or the end, each entry skipped with its subgroup, and step over the closing key when asked.
#include "UCP/PKT/KVCursor.h"

#include <utility>

namespace ZAZ {

class KVGroupReader {
public:
    // Throws the cursor's kind of type-mismatch Exception unless the entry opens a group.
    static void needGroup(const UCP::PKT::KVCursor& cursor);

    // onEntry(cursor) reads the entry at the cursor; the walk moves on to its next sibling.
    template <class OnEntry>
    static void read(UCP::PKT::KVCursor& cursor, bool stepIn, bool skipGroupEnd, OnEntry&& onEntry)
    {
        if (stepIn && cursor.hasEntry() && cursor.isGroupOpen()) cursor.next();
        while (cursor.hasEntry()) {
            if (cursor.key() == 0) {
                if (skipGroupEnd) cursor.next();
                return;
            }
            onEntry(std::as_const(cursor));
            cursor.nextSibling();
        }
    }

    // Reads one record of type T from the group opener at the cursor, without moving the cursor.
    template <class T>
    static T readNested(const UCP::PKT::KVCursor& cursor)
    {
        needGroup(cursor);
        UCP::PKT::KVCursor inner = cursor;
        T record;
        record.read(inner, false);
        return record;
    }
};

} // namespace ZAZ
