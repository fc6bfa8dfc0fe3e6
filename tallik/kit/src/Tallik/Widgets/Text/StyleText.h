#pragma once
// Tallik::Widgets::StyleText: the kit's one-line labels that fade out where they overflow, and its
// standard text field: white, a thin line-grey border (an underline for internal fields), a grey
// hint and room on the right for an icon. One line gives a KitLineEdit, more a QPlainTextEdit.
// Static members only.
#include "Tallik/Widgets/Text/TextLook.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace Tallik::Widgets {

class KitLineEdit;
class OverflowText;

struct TextInputOptions {
    QString hintText;
    bool internal = false;
    std::optional<int> maxLength;
    int maxLines = 1;
    bool numbersOnly = false;
    std::function<void(const QString&)> onChanged;
    std::optional<TextLook> style; // the regular 16 look when none
    Qt::Alignment textAlign = Qt::AlignLeft;
};

class StyleText {
public:
    static constexpr int kPadLeft = 16;
    static constexpr int kPadTop = 16;
    static constexpr int kPadRight = 34;
    static constexpr int kPadBottom = 16;

    static constexpr int kOverflowLineHeight = 20;

    // Regular 16 in dark.
    static TextLook regular16();
    // Semibold 14 in dark.
    static TextLook semibold14();

    // text in semibold 14 on one 20 px line, never wrapped, fading out where it overflows.
    static OverflowText* overflow(const QString& text, QWidget* parent = nullptr);
    // The same, taking all the room left in the row or column that holds it.
    static OverflowText* expandedOverflow(const QString& text, QWidget* parent = nullptr);
    // The field's style sheet (border, fill, padding).
    static QString inputStyleSheet(bool internal, bool multiLine);

    // A KitLineEdit for one line, else a QPlainTextEdit; onChanged hears every edit.
    static QWidget* input(const TextInputOptions& options, QWidget* parent = nullptr);
    // The one-line form (maxLines is ignored).
    static KitLineEdit* lineInput(const TextInputOptions& options, QWidget* parent = nullptr);
};

} // namespace Tallik::Widgets
