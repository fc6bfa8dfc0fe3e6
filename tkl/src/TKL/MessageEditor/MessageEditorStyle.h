#pragma once
// TKL::MessageEditor::MessageEditorStyle: the look the message field's owner gives it: fonts and
// colours of the input, its decoration (hint, border), the avatar of a popup row and the input's
// line limit.
// Thread: the UI thread.
#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>

class QWidget;

namespace TKL::MessageEditor {

// The input's decoration: its hint and whether it is framed.
struct FieldDecoration {
    QString hintText;
    QColor hintColor;
    bool border = false;
};

class MessageEditorStyle {
public:
    virtual ~MessageEditorStyle() = default;

    // The avatar shown in a popup row (40 x 40), made as a child of parent.
    virtual QWidget* popupAvatarBuilder(uint64_t userId, QWidget* parent) const = 0;
    virtual FieldDecoration fieldDecoration() const = 0;
    virtual QFont textFont() const = 0;
    virtual QColor textColor() const = 0;
    virtual QColor mentionColor() const = 0;
    virtual QFont popupNameFont() const = 0;
    // The input's maximum number of lines in context's window.
    virtual int maxLines(const QWidget& context) const;

    // (windowHeight - 500) / 50, rounded half away from zero, held within 2..15.
    static int maxLinesFor(int windowHeight);
};

} // namespace TKL::MessageEditor
