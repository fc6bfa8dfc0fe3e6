#include "TKL/MessageEditor/MessageField.h"

#include "TKL/MessageEditor/MentionsPopup.h"
#include "TKL/MessageEditor/MessageEditorStyle.h"
#include "TKL/MessageEditor/MessageFieldController.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace TKL::MessageEditor {

MessageField::MessageField(const MessageEditorStyle& style, Options options, QWidget* parent)
    : QTextEdit(parent), m_style(style), m_options(std::move(options))
{
    setObjectName("MessageField");
    setAcceptRichText(false);
    const FieldDecoration decoration = m_style.fieldDecoration();
    setFrameShape(decoration.border ? QFrame::StyledPanel : QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setFont(m_style.textFont());
    document()->setDefaultFont(m_style.textFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Text, m_style.textColor());
    pal.setColor(QPalette::PlaceholderText, decoration.hintColor);
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
    viewport()->setAutoFillBackground(false);
    setPlaceholderText(decoration.hintText);
    m_controller = new MessageFieldController(document(), this);

    m_quiet = true;
    setPlainText(m_options.text);
    m_quiet = false;
    m_lastText = m_options.text;
    moveCursorRightMost();

    connect(this, &QTextEdit::textChanged, this, &MessageField::_handleTextChanged);
    connect(this, &QTextEdit::textChanged, this, &MessageField::fitHeight);
    m_controller->onMentionsChanged = [this] { paintMentions(); };
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &MessageField::fitHeight);
    watchWindow();
    refresh();
}

MessageField::~MessageField()
{
    m_options.onShowPopup = nullptr;
    m_controller->onMentionsChanged = nullptr;
}

MentionsPopup* MessageField::popup() const
{
    return m_popup;
}

QString MessageField::text() const
{
    return m_controller->text();
}

void MessageField::setText(const QString& text)
{
    if (m_isMentioning) _stopCurrentMention();
    m_controller->clearMentions();
    m_quiet = true;
    setPlainText(text);
    m_quiet = false;
    m_lastText = text;
}

void MessageField::clear()
{
    _stopCurrentMention();
    m_controller->clearMentions();
    m_quiet = true;
    setPlainText(QString());
    m_quiet = false;
    m_lastText.clear();
}

void MessageField::setMentions(const std::vector<Mention>& mentions)
{
    m_controller->setMentions(mentions);
}

void MessageField::setMentionsInternal(const std::vector<MessageFieldMention>& mentions)
{
    m_controller->setMentionsInternal(mentions);
}

std::vector<Mention> MessageField::mentions(bool inUTF8) const
{
    return m_controller->mentions(inUTF8);
}

const std::vector<MessageFieldMention>& MessageField::mentionList() const
{
    return m_controller->mentionList();
}

void MessageField::moveCursorRightMost()
{
    _moveCursorTo(int(text().size()));
}

void MessageField::_moveCursorTo(int position)
{
    if (position < 0 || position > text().size()) return;
    QTextCursor c = textCursor();
    c.setPosition(position);
    setTextCursor(c);
}

void MessageField::refresh()
{
    setReadOnly(m_options.isReadOnly && m_options.isReadOnly());
    m_maxLines = m_style.maxLines(*this);
    fitHeight();
}

void MessageField::_handleTextChanged()
{
    const QString now = text();
    if (m_quiet) {
        m_lastText = now;
        return;
    }
    const bool grew = now.size() > m_lastText.size();
    const int cursor = textCursor().position();
    const QString typed = grew && cursor >= 1 ? now.mid(cursor - 1, 1) : QString();
    const QString before = cursor >= 2 ? now.mid(cursor - 2, 1) : QString();
    if (!m_isMentioning && grew && typed == "@" && (before.isEmpty() || before == " " || before == "\n")) {
        m_isMentioning = true;
        m_mentionStart = cursor - 1;
        _filterUsersToMention();
    } else if (m_isMentioning) {
        if (cursor <= m_mentionStart || cursor > m_mentionStart + m_mentionQuery.size() + 2) {
            _stopCurrentMention();
        } else {
            m_mentionQuery = now.mid(m_mentionStart + 1, cursor - m_mentionStart - 1);
            if (m_mentionQuery.size() > kMaxQuery) {
                // An over-long query only ends the mention: this change neither validates nor
                // becomes the last text.
                _stopCurrentMention();
                if (m_options.onChanged) m_options.onChanged();
                return;
            }
            _filterUsersToMention();
        }
    }
    m_controller->_updateMentionsIdxValid();
    m_lastText = now;
    if (m_options.onChanged) m_options.onChanged();
}

void MessageField::_filterUsersToMention()
{
    const auto& mentioned = m_controller->mentionList();
    const QString query = m_mentionQuery.toLower();
    m_mentionCandidates.clear();
    const std::vector<ChatMember> members =
        m_options.membersProvider ? m_options.membersProvider() : std::vector<ChatMember>{};
    for (const ChatMember& member : members) {
        const bool taken = std::any_of(mentioned.begin(), mentioned.end(), [&](const MessageFieldMention& m) {
            return m.userId == member.userId || m.name == member.name;
        });
        if (taken) continue;
        if (!query.isEmpty() && !member.name.toLower().contains(query)) continue;
        m_mentionCandidates.push_back(member);
    }
    m_selectedCandidate = 0;
    _showMentionsPopup();
}

void MessageField::_showMentionsPopup()
{
    QPointer<MessageField> self(this);
    MentionsPopup::Source source;
    source.itemCount = [self] { return self ? int(self->m_mentionCandidates.size()) : 0; };
    source.selectedIndex = [self] { return self ? self->m_selectedCandidate : 0; };
    source.itemAt = [self](int i) {
        return self && i >= 0 && i < int(self->m_mentionCandidates.size()) ? self->m_mentionCandidates[size_t(i)]
                                                                           : ChatMember{};
    };
    source.onSelected = [self](const ChatMember& member) {
        if (self) self->_handleMentionSelected(member);
    };
    auto* popup = new MentionsPopup(m_style, std::move(source), &m_hub);
    MentionsPopup* previous = m_popup;
    m_popup = popup;
    if (m_options.onShowPopup) {
        m_options.onShowPopup(popup);
    } else {
        popup->setParent(this);
        if (previous) previous->deleteLater();
    }
}

void MessageField::_hideMentionsPopup()
{
    MentionsPopup* shown = m_popup;
    m_popup = nullptr;
    if (m_options.onShowPopup)
        m_options.onShowPopup(nullptr);
    else if (shown)
        shown->deleteLater(); // it may be handling the tap
}

void MessageField::_stopCurrentMention()
{
    m_isMentioning = false;
    m_mentionQuery.clear();
    m_mentionStart = 0;
    m_selectedCandidate = 0;
    m_mentionCandidates.clear();
    _hideMentionsPopup();
}

void MessageField::_handleMentionSelected(const ChatMember& member)
{
    if (!m_isMentioning) {
        qWarning().noquote() << "MessageField::_handleMentionSelected: Error - mentioning has not been started yet.";
        return;
    }
    const int start = m_mentionStart;
    QTextCursor c(document());
    c.setPosition(start);
    c.setPosition(std::min<int>(start + int(m_mentionQuery.size()) + 1, int(text().size())), QTextCursor::KeepAnchor);
    m_quiet = true;
    c.insertText(member.name + " ");
    m_quiet = false;
    m_controller->addMention(member.userId, member.name, start);
    _moveCursorTo(start + int(member.name.size()) + 1);
    m_isMentioning = false;
    m_mentionQuery.clear();
    m_selectedCandidate = 0;
    m_mentionStart = 0;
    m_mentionCandidates.clear();
    m_controller->_updateMentionsIdxValid();
    _hideMentionsPopup();
    m_lastText = text();
    if (m_options.onChanged) m_options.onChanged();
}

bool MessageField::_handleMentionedUserKeysNavigation(QKeyEvent* e, bool pressed)
{
    if (!m_isMentioning) return false;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (pressed) return true;
        if (m_mentionCandidates.empty())
            _stopCurrentMention();
        else
            _handleMentionSelected(m_mentionCandidates[size_t(m_selectedCandidate)]);
        return true;
    case Qt::Key_Escape:
        if (pressed) return false;
        _stopCurrentMention();
        return true;
    case Qt::Key_Up:
        if (pressed) return true;
        m_selectedCandidate = std::max(0, m_selectedCandidate - 1);
        m_hub.notifyNewData();
        return true;
    case Qt::Key_Down:
        if (pressed) return true;
        m_selectedCandidate = std::max(0, std::min(m_selectedCandidate + 1, int(m_mentionCandidates.size()) - 1));
        m_hub.notifyNewData();
        return true;
    default: return false;
    }
}

void MessageField::keyPressEvent(QKeyEvent* e)
{
    if (_handleMentionedUserKeysNavigation(e, true) || (m_options.onKey && m_options.onKey(e))) {
        e->accept();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void MessageField::keyReleaseEvent(QKeyEvent* e)
{
    if (_handleMentionedUserKeysNavigation(e, false) || (m_options.onKey && m_options.onKey(e))) {
        e->accept();
        return;
    }
    QTextEdit::keyReleaseEvent(e);
}

void MessageField::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText()) insertPlainText(source->text());
}

bool MessageField::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void MessageField::resizeEvent(QResizeEvent* e)
{
    QTextEdit::resizeEvent(e);
    fitHeight();
}

void MessageField::showEvent(QShowEvent* e)
{
    QTextEdit::showEvent(e);
    watchWindow();
    refresh();
}

bool MessageField::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange) watchWindow();
    return QTextEdit::event(e);
}

bool MessageField::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_window && e->type() == QEvent::Resize) fitHeight();
    return QTextEdit::eventFilter(watched, e);
}

void MessageField::watchWindow()
{
    QWidget* now = window();
    if (now == this) now = nullptr;
    if (now == m_window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = now;
    if (m_window) m_window->installEventFilter(this);
}

void MessageField::paintMentions()
{
    QList<QTextEdit::ExtraSelection> selections;
    for (const MessageFieldMention& m : m_controller->mentionList()) {
        if (!m.index) continue;
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(document());
        s.cursor.setPosition(*m.index);
        s.cursor.setPosition(*m.index + int(m.name.size()), QTextCursor::KeepAnchor);
        s.format.setForeground(m_style.mentionColor());
        selections.push_back(s);
    }
    setExtraSelections(selections);
}

void MessageField::fitHeight()
{
    m_maxLines = m_style.maxLines(*this);
    const int line = QFontMetrics(font()).lineSpacing();
    const int margin = int(std::ceil(document()->documentMargin() * 2));
    const int frame = contentsMargins().top() + contentsMargins().bottom();
    // The document lays out lazily; its width is the viewport's.
    if (document()->textWidth() != viewport()->width()) document()->setTextWidth(viewport()->width());
    const int content = int(std::ceil(document()->documentLayout()->documentSize().height()));
    const int lowest = line + margin;
    const int highest = std::max(lowest, m_maxLines * line + margin);
    const int height = std::clamp(content, lowest, highest) + frame;
    if (height != this->height() || minimumHeight() != height) setFixedHeight(height);
}

} // namespace TKL::MessageEditor
