#pragma once
// Tallik::Widgets::SearchInput: the search field of list screens: the kit's text field with a
// search icon that turns into a clear button while there is text. The change callback hears every
// edit, without the invisible bidirectional controls. The field is a focus node of the window that
// is not the default one.
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class AssetIcon;
class KitLineEdit;

struct SearchInputOptions {
    QString hintText; // "Search" when empty
    std::optional<QMargins> padding;
    std::function<void(const QString&)> onChanged;
    bool noClear = false;
    bool autofocus = false;
    bool internal = false;
};

class SearchInput : public QWidget {
public:
    static constexpr int kIconSize = 22;
    static constexpr int kIconTop = 12;
    static constexpr int kIconRight = 10;

    explicit SearchInput(TKD::UiContext& ctx, SearchInputOptions options = {}, QWidget* parent = nullptr);
    ~SearchInput() override;

    // text without LRM, RLM, the embeddings and overrides and the isolates.
    static QString removeSpecialChars(const QString& text);

    KitLineEdit* field() const { return m_field; }
    // The icon at the right: the search icon (or an empty box) or the clear button.
    AssetIcon* icon() const { return m_icon; }
    bool isEmpty() const { return m_empty; }
    void clear();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onEdited(const QString& text);
    void rebuildIcon();
    void placeIcon();

    TKD::UiContext& m_ctx;
    SearchInputOptions m_options;
    KitLineEdit* m_field;
    AssetIcon* m_icon = nullptr;
    bool m_empty = true;
    bool m_focused = false;
};

} // namespace Tallik::Widgets
