#pragma once
// JSON::TreeBuilder: the reader's listener that fills a tree. Values, objects and arrays go into
// the innermost open object or array, starting with the root it was made for; it keeps the open
// ones itself and returns itself for each nested scope. A subtree the dummies refuse (logged) is
// swallowed. Its release does nothing: it lives on the stack or in the parser. One thread.
#include "JSON/Parser.h"

#include <vector>

namespace JSON {

class Array;
class Entry;
class Object;

class TreeBuilder final : public Parser::Listener {
public:
    explicit TreeBuilder(Object& root) noexcept;
    explicit TreeBuilder(Array& root) noexcept;

    void release() override {}
    void onValue(const Utils::StrSlice* value, Kind kind, const Utils::StrSlice* name) override;
    Listener* onObject(const Utils::StrSlice* name) override;
    Listener* onArray(const Utils::StrSlice* name) override;
    // Closes the innermost open object or array (an object's members are put in order). A root
    // fills once: the end of a second text parsed into it is not claimed (false), which the
    // reader reports as an error.
    bool onEnd() override;

private:
    void open(Entry* child);

    Entry* m_top;                // the innermost open object or array, null after the root closed
    std::vector<Entry*> m_outer; // the ones around it, the outermost first
};

} // namespace JSON
