#include "TKL/MessageEditor/MessageFieldController.h"

#include <QTextDocument>

#include <algorithm>

namespace TKL::MessageEditor {

MessageFieldController::MessageFieldController(QTextDocument* document, QObject* parent)
    : QObject(parent), m_document(document)
{
    connect(m_document, &QTextDocument::contentsChange, this, &MessageFieldController::onContentsChange);
}

QString MessageFieldController::text() const
{
    return m_document->toPlainText();
}

void MessageFieldController::clearMentions()
{
    if (m_mentions.empty()) return;
    m_mentions.clear();
    mentionsChanged();
}

bool MessageFieldController::fits(int index, int length) const
{
    return index >= 0 && length > 0 && index + length <= text().size();
}

void MessageFieldController::setMentions(const std::vector<Mention>& mentions)
{
    m_mentions.clear();
    const QString current = text();
    std::vector<Mention> sorted = mentions;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Mention& a, const Mention& b) { return a.offset < b.offset; });
    int end = 0;
    for (const Mention& m : sorted) {
        if (m.offset < 0 || m.length <= 0 || m.offset + m.length > current.size()) continue;
        const int start = std::max(m.offset, end);
        const int stop = m.offset + m.length;
        if (start >= stop) continue;
        m_mentions.push_back({m.userId, current.mid(start, stop - start), start});
        end = stop;
    }
    mentionsChanged();
}

void MessageFieldController::setMentionsInternal(const std::vector<MessageFieldMention>& mentions)
{
    m_mentions.clear();
    const QString current = text();
    int from = 0;
    for (const MessageFieldMention& m : mentions) {
        if (m.name.isEmpty()) continue;
        int at = -1;
        if (m.index && *m.index >= from && QStringView(current).mid(*m.index).startsWith(m.name)) at = *m.index;
        if (at < 0) at = current.indexOf(m.name, from);
        if (at < 0) continue;
        m_mentions.push_back({m.userId, m.name, at});
        from = at + m.name.size();
    }
    mentionsChanged();
}

bool MessageFieldController::addMention(uint64_t userId, const QString& name, int index)
{
    if (!fits(index, name.size()) || text().mid(index, name.size()) != name) return false;
    for (const MessageFieldMention& m : m_mentions)
        if (index < *m.index + m.name.size() && *m.index < index + name.size()) return false;
    m_mentions.push_back({userId, name, index});
    sortByIndex();
    mentionsChanged();
    return true;
}

void MessageFieldController::sortByIndex()
{
    std::stable_sort(m_mentions.begin(), m_mentions.end(),
                     [](const MessageFieldMention& a, const MessageFieldMention& b) { return a.index < b.index; });
}

void MessageFieldController::_updateMentionsIdxValid()
{
    const QString current = text();
    const auto gone = std::remove_if(m_mentions.begin(), m_mentions.end(), [&](const MessageFieldMention& m) {
        return !m.index || QStringView(current).mid(*m.index, m.name.size()) != m.name ||
               *m.index + m.name.size() > current.size();
    });
    if (gone == m_mentions.end()) return;
    m_mentions.erase(gone, m_mentions.end());
    mentionsChanged();
}

void MessageFieldController::onContentsChange(int position, int removed, int added)
{
    if (m_mentions.empty()) return;
    const int delta = added - removed;
    bool changed = false;
    for (auto it = m_mentions.begin(); it != m_mentions.end();) {
        const int start = *it->index;
        const int end = start + it->name.size();
        if (position >= end) {
            ++it; // after the mention
        } else if (position + removed <= start && !(removed == 0 && added == 0)) {
            it->index = start + delta; // wholly before it
            changed = true;
            ++it;
        } else if (removed == added && position + removed > start) {
            ++it; // a change of formats over it: the text check below decides
        } else {
            it = m_mentions.erase(it); // its text changed
            changed = true;
        }
    }
    _updateMentionsIdxValid();
    if (changed) mentionsChanged();
}

std::vector<Mention> MessageFieldController::mentions(bool inUTF8) const
{
    std::vector<Mention> out;
    const QString current = text();
    for (const MessageFieldMention& m : m_mentions) {
        if (!m.index || *m.index + m.name.size() > current.size()) continue;
        if (QStringView(current).mid(*m.index, m.name.size()) != m.name) continue;
        Mention mention{m.userId, *m.index, static_cast<int>(m.name.size())};
        out.push_back(inUTF8 ? toUtf8(current, mention) : mention);
    }
    return out;
}

Mention MessageFieldController::toUtf8(const QString& text, const Mention& utf16)
{
    const QStringView view(text);
    return {utf16.userId, static_cast<int>(view.first(utf16.offset).toUtf8().size()),
            static_cast<int>(view.mid(utf16.offset, utf16.length).toUtf8().size())};
}

} // namespace TKL::MessageEditor
