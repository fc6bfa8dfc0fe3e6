#pragma once
// TKL::MessageEditor::MessageField: the multi-line input of the message editor with mentions of
// chat members. Typing "@" at the start of a word offers the members whose names hold what follows
// (a popup the owner shows); a chosen member's name is kept as a range that follows edits and is
// dropped when its text changes. Knows nothing of chats: the owner gives the members, the look and
// the callbacks. Pastes plain text only. Its line limit follows its window's height. Thread: the UI
// thread.
#include "TKL/MessageEditor/ChatMember.h"
#include "TKL/MessageEditor/Mention.h"
#include "TKL/MessageEditor/MentionsPopupKeyNavigationHub.h"
#include "TKL/MessageEditor/MessageFieldMention.h"

#include <QPointer>
#include <QTextEdit>

#include <functional>
#include <vector>

namespace TKL::MessageEditor {

class MentionsPopup;
class MessageEditorStyle;
class MessageFieldController;

class MessageField : public QTextEdit {
public:
    static constexpr int kMaxQuery = 20;

    struct Options {
        std::function<void()> onChanged;
        std::function<bool()> isReadOnly;
        std::function<std::vector<ChatMember>()> membersProvider;
        // A popup to show, or null to hide the shown one.
        std::function<void(MentionsPopup*)> onShowPopup;
        // The owner's key handler, asked after the mention keys; true: handled.
        std::function<bool(QKeyEvent*)> onKey;
        QString text;
    };

    MessageField(const MessageEditorStyle& style, Options options, QWidget* parent = nullptr);
    ~MessageField() override;

    QString text() const;
    // Drops the mentions, then sets the text (onChanged isn't called).
    void setText(const QString& text);
    // Stops a mention in progress, drops the mentions and the text.
    void clear();
    void setMentions(const std::vector<Mention>& mentions);
    void setMentionsInternal(const std::vector<MessageFieldMention>& mentions);
    std::vector<Mention> mentions(bool inUTF8 = false) const;
    const std::vector<MessageFieldMention>& mentionList() const;
    void moveCursorRightMost();
    bool _isMentioning() const { return m_isMentioning; }
    // Re-reads isReadOnly and the line limit.
    void refresh();

    // The mention in progress, for tests and the owner.
    const std::vector<ChatMember>& mentionCandidates() const { return m_mentionCandidates; }
    int selectedCandidate() const { return m_selectedCandidate; }
    const QString& mentionQuery() const { return m_mentionQuery; }
    MentionsPopup* popup() const;
    MentionsPopupKeyNavigationHub& navigationHub() { return m_hub; }
    int maxLines() const { return m_maxLines; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void _handleTextChanged();
    // True when the event belongs to a mention in progress.
    bool _handleMentionedUserKeysNavigation(QKeyEvent* e, bool pressed);
    void _filterUsersToMention();
    void _showMentionsPopup();
    void _hideMentionsPopup();
    void _stopCurrentMention();
    void _handleMentionSelected(const ChatMember& member);
    void _moveCursorTo(int position);
    void paintMentions();
    void fitHeight();
    // Listens to the resizes of the window the field is in now.
    void watchWindow();

    const MessageEditorStyle& m_style;
    Options m_options;
    MessageFieldController* m_controller;
    MentionsPopupKeyNavigationHub m_hub;
    QPointer<MentionsPopup> m_popup;
    QPointer<QWidget> m_window;
    QString m_lastText;
    bool m_quiet = false; // a change made by the field itself
    bool m_isMentioning = false;
    int m_mentionStart = 0;
    QString m_mentionQuery;
    std::vector<ChatMember> m_mentionCandidates;
    int m_selectedCandidate = 0;
    int m_maxLines = 2;
};

} // namespace TKL::MessageEditor
