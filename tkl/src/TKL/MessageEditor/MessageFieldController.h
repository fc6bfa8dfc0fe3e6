#pragma once
// TKL::MessageEditor::MessageFieldController: the mentions of one message field's document as
// ranges that follow every edit. An edit before a mention moves it; an edit that touches the
// text of a mention drops it; mentions never overlap. Owned by its field. Thread: the UI thread.
#include "TKL/MessageEditor/Mention.h"
#include "TKL/MessageEditor/MessageFieldMention.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QTextDocument;

namespace TKL::MessageEditor {

class MessageFieldController : public QObject {
public:
    explicit MessageFieldController(QTextDocument* document, QObject* parent = nullptr);

    QString text() const;
    // The mentions in text order, each with its index.
    const std::vector<MessageFieldMention>& mentionList() const { return m_mentions; }

    void clearMentions();
    // Mentions at the given UTF-16 ranges; a range that is negative or past the text is dropped,
    // one that overlaps an earlier one keeps only the part after it. The name is the text there.
    void setMentions(const std::vector<Mention>& mentions);
    // Mentions by name: each at the first occurrence of its name after the previous one (or at
    // its index when the name stands there); a name not found is dropped.
    void setMentionsInternal(const std::vector<MessageFieldMention>& mentions);
    // A mention of name at index; false when the text there isn't name or overlaps a mention.
    bool addMention(uint64_t userId, const QString& name, int index);
    // Drops every mention whose range no longer holds its name.
    void _updateMentionsIdxValid();

    // The mentions as handed out: UTF-16 code units, or UTF-8 bytes of the text.
    std::vector<Mention> mentions(bool inUTF8 = false) const;
    static Mention toUtf8(const QString& text, const Mention& utf16);

    // Called after every change of the mentions.
    std::function<void()> onMentionsChanged;

private:
    void mentionsChanged()
    {
        if (onMentionsChanged) onMentionsChanged();
    }
    void onContentsChange(int position, int removed, int added);
    bool fits(int index, int length) const;
    void sortByIndex();

    QTextDocument* m_document;
    std::vector<MessageFieldMention> m_mentions;
};

} // namespace TKL::MessageEditor
