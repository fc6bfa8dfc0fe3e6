#pragma once
// Tallik::Widgets::PromptTextField: the voice prompt's text field: keeps only the characters a
// spoken prompt may hold (letters a-z A-Z, digits, space, line break, @ " ! # % & $ * ( ) _ ; ' : , . ?
// and + to =) and at most 1024 of them, typed or pasted; 3 to 5 lines high; white with a rounded
// border that darkens while focused; read-only in grey or editable in the dark text colour.
#include <QPlainTextEdit>

#include <functional>

namespace Tallik::Widgets {

class PromptTextField : public QPlainTextEdit {
public:
    static constexpr int kMaxLength = 1024;
    static constexpr int kMinLines = 3;
    static constexpr int kMaxLines = 5;
    static constexpr int kPadding = 10;
    static constexpr int kRadius = 8;

    PromptTextField(const QString& text, const QString& hint, bool readOnly, QWidget* parent = nullptr);

    static bool allowed(QChar c);
    // text without the characters it may not hold, cut at kMaxLength.
    static QString filtered(const QString& text);

    // Sets the text without telling the edit callback.
    void setTextQuietly(const QString& text);
    // Hears every edit, with the filtered text.
    std::function<void(const QString&)> onEdited;

    QString text() const { return toPlainText(); }
    int shownLines() const;

private:
    void onChanged();
    void fitHeight();

    bool m_filtering = false;
};

} // namespace Tallik::Widgets
