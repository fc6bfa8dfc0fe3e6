#pragma once
// TKL::MessageEditor::MentionsPopup: the list of members offered for a mention, shown above the
// field in the owner's overlay. It never takes the focus: the field keeps it and moves the
// highlight. Bound to its field through callbacks; registers with the field's hub while it lives.
// Thread: the UI thread.
#include "TKL/MessageEditor/ChatMember.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVariantAnimation;

namespace TKL::MessageEditor {

class MentionsPopupKeyNavigationHub;
class MessageEditorStyle;

class MentionsPopup : public QWidget {
public:
    static constexpr int kWidth = 250;
    static constexpr int maxScrollHeight = 250;
    static constexpr int elementHeight = 56;
    static constexpr int elementHeightWP = 64;
    static constexpr int kScrollMs = 250;

    struct Source {
        std::function<int()> itemCount;
        std::function<int()> selectedIndex;
        std::function<ChatMember(int)> itemAt;
        std::function<void(const ChatMember&)> onSelected;
    };

    MentionsPopup(const MessageEditorStyle& style, Source source, MentionsPopupKeyNavigationHub* hub,
                  QWidget* parent = nullptr);
    ~MentionsPopup() override;

    // The highlight moved or the candidates changed: rebuild and keep the highlight in view.
    void onNewData();
    void forgetHub() { m_hub = nullptr; }
    // Where the list scrolls to (the end of a running animation).
    int scrollTarget() const { return m_scrollTarget; }
    int scrollOffset() const;
    // The row at a point of the list, or -1.
    int rowAt(QPoint listPoint) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    class Rows;
    void rebuild();
    void scrollTo(int offset);

    const MessageEditorStyle& m_style;
    Source m_source;
    MentionsPopupKeyNavigationHub* m_hub;
    QScrollArea* m_scroll = nullptr;
    Rows* m_rows = nullptr;
    QVariantAnimation* m_animation = nullptr;
    int m_scrollTarget = 0;
};

} // namespace TKL::MessageEditor
