#include "JSON/PathParser.h"

namespace JSON {

void PathParser::onValue(const Utils::StrSlice* value, Kind kind, const Utils::StrSlice* name)
{
    static const Utils::StrSlice kNoName("", 0);
    if (!name) name = &kNoName;
    for (const PathMap::ValueCall* c = m_node->values; c; c = c->next) {
        if (c->name.empty()) {
            c->callback(m_target, const_cast<Utils::StrSlice*>(name), kind, *value);
            return;
        }
        if (c->name == name->view()) {
            c->callback(m_target, c->data, kind, *value);
            return;
        }
    }
}

Parser::Listener* PathParser::enter(const Utils::StrSlice* name, char kind)
{
    std::string_view n = name ? name->view() : std::string_view();
    const PathMap::Node* child = m_node->firstChild;
    for (; child; child = child->nextSibling) {
        if (child->kind == kind && (child->name.empty() || child->name == n)) break;
    }
    if (!child) {
        m_dummy.depth = 1;
        return &m_dummy;
    }
    if (child->open) {
        if (child->openData) {
            child->open(m_target, child->openData, name);
        } else {
            Parser::Listener* slot = this;
            child->open(m_target, &slot, name);
            if (slot && slot != this) return slot;
        }
    }
    ++depth;
    m_node = child;
    return nullptr;
}

Parser::Listener* PathParser::onObject(const Utils::StrSlice* name)
{
    return enter(name, '{');
}

Parser::Listener* PathParser::onArray(const Utils::StrSlice* name)
{
    return enter(name, '[');
}

bool PathParser::onEnd()
{
    if (m_node) {
        if (m_node->close) {
            // The node's open-call data when set, else this parser.
            void* data = m_node->openData;
            m_node->close(m_target, data ? data : static_cast<Parser::Listener*>(this));
        }
        m_node = m_node->parent;
    }
    return --depth == 0;
}

void SubPathParser::create(const PathMap& map, void* target, void* slot)
{
    auto** s = static_cast<Parser::Listener**>(slot);
    Parser* parser = *s ? static_cast<PathParser*>(*s)->parser() : nullptr;
    *s = new SubPathParser(map, target, parser);
}

} // namespace JSON
