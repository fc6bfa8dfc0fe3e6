#pragma once
// JSON::TreeBuilder: the reader's listener that fills a tree. Values, objects and arrays go into
// the innermost open object or array, starting with the root it was made for; it keeps the open
// ones itself and returns itself for each nested scope. The members and elements of a nested
// object or array (and of an empty array root) are gathered on a scratch stack and given one block
// of their exact size when it closes; one that outgrows half a large block moves into a large
// block of its own and grows by the usual rule (cut to whole pages when it closes). An object root
// takes its members as they come, so that what was read before an error stays in it. When the
// reader gives up (the builder is released more often than scopes ended, or destroyed with scopes
// open), the open ones are closed with what they hold. A subtree the dummies refuse (logged) is
// swallowed. Its release does nothing else: it lives on the stack or in the parser. One thread.
#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Parser.h"

#include <cstdint>
#include <vector>

namespace JSON {

class Arena;
class Entry;
class Object;

class TreeBuilder final : public Parser::Listener {
public:
    explicit TreeBuilder(Object& root);
    explicit TreeBuilder(Array& root);
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;
    ~TreeBuilder() override;

    void release() override;
    void onValue(const Utils::StrSlice* value, Kind kind, const Utils::StrSlice* name) override;
    Listener* onObject(const Utils::StrSlice* name) override;
    Listener* onArray(const Utils::StrSlice* name) override;
    // Closes the innermost open object or array (an object's members are put in order). A root
    // fills once: the end of a second text parsed into it is not claimed (false), which the
    // reader reports as an error.
    bool onEnd() override;

private:
    using Unit = Array::Slot; // a member or an element on the scratch stack
    // An open object or array.
    struct Frame {
        Entry* node;     // its node, or null for the node in the scratch slot at `slot`
        uint32_t slot;   // its slot in the enclosing array on the scratch stack
        uint32_t start;  // its first member or element on the scratch stack
        uint32_t sorted; // an object's leading members on the scratch stack in order and unique
        bool object;
        bool direct; // the node takes its members or elements itself (the scratch holds none)
    };
    // From this many members or elements a scratch frame moves into a large block.
    static constexpr uint32_t kMoveFrom = uint32_t(Arena::kLargeBlock / 2 / sizeof(Unit)) + 1;

    Entry* node(const Frame& f) const noexcept { return f.node ? f.node : m_scratch[f.slot].entry(); }
    // The frame that takes the next event (throws after the root closed), moved into a block of
    // its own when large.
    Frame& top();
    void failClosed() const;
    Arena& arena() { return m_arena ? *m_arena : rootArena(); }
    Arena& rootArena();
    Listener* open(bool object, const Utils::StrSlice* name);
    // The name of the next member of the object frame f, copied into a; notes whether the
    // members are still in order. Throws Exception for a null name.
    Object::Member::Name nameOf(Frame& f, Arena& a, const Utils::StrSlice* name);
    // The unit after the last on the scratch stack, made room for; the caller fills it, then
    // counts it.
    Unit* room()
    {
        if (m_used == m_capacity) [[unlikely]]
            grow();
        return m_scratch + m_used;
    }
    void grow();
    // Moves the innermost frame's members or elements into its node's own block.
    void move(Frame& f);
    // Closes the innermost frame into its node.
    void close();
    // Closes every open frame (the reader gave up).
    void closeAll() noexcept;

    Entry* m_root;
    bool m_closed = false; // the root closed, or the reader gave up
    Arena* m_arena = nullptr;
    std::vector<Frame> m_frames; // the open ones, the root first
    Unit* m_scratch = nullptr;
    uint32_t m_used = 0;
    uint32_t m_capacity = 0;
    uint32_t m_ended = 0; // scopes ended and not yet released
};

} // namespace JSON
