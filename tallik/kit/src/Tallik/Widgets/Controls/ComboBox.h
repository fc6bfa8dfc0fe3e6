#pragma once
// Tallik::Widgets::ComboBox: the drop-down selector of settings forms: a bordered field with the
// owner's current choice (after an optional leading picture) and a down chevron. A click asks the
// owner's items callback for the choices (afresh on every opening) and drops their list under the
// field, as wide as it, through the overlay layer; a click on a row hands its key to the selection
// callback, then closes the list. An outside click or Escape closes it without a choice. The field
// keeps no selection: it shows what the owner gives it (setText). Without an items callback it does
// not open. It takes the focus by Tab (its border then in the accent colour while it has it); Space,
// Enter, Return or Down opens the list, whose rows the arrows and Enter pick from.
#include "Tallik/Widgets/Controls/ComboBoxItem.h"
#include "Tallik/Widgets/Controls/ComboBoxList.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class ComboBox : public TappableWidget {
public:
    using Items = std::function<std::vector<ComboBoxItem>()>;
    using OnSelected = std::function<void(const QString& key)>;

    static constexpr int kHeight = 44;
    static constexpr int kPadding = 16;
    static constexpr int kRadius = 8;
    static constexpr int kChevron = 16;
    static constexpr int kChevronInset = 16; // from the top and the right edge
    static constexpr int kLeadingGap = 10;   // between the leading widget and the text

    ComboBox(TKD::UiContext& ctx, const QString& text, Items items, OnSelected onSelected, const TextLook& style,
             QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    // The owner's choice after a change.
    void setText(const QString& text);
    // A widget (an avatar, an icon) of the given size shown before the text, vertically centred;
    // owned by the field.
    void setLeading(QWidget* leading, QSize size);
    QWidget* leading() const { return m_leading; }
    const TextLook& style() const { return m_style; }
    QWidget* chevron() const { return m_chevron; }
    // How the rows of its list look.
    void setListLook(ComboBoxList::Look look) { m_listLook = look; }
    ComboBoxList::Look listLook() const { return m_listLook; }

    // What a tap on the field does: asks for the items and drops their list under anchor (the
    // field's own key).
    void _onClick(QWidget* anchor);
    // The overlay id of the last list opened; -1 before the first.
    int64_t listId() const { return m_listId; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int textLeft() const;

    TKD::UiContext& m_ctx;
    QString m_text;
    Items m_items;
    OnSelected m_onSelected;
    TextLook m_style;
    QWidget* m_chevron = nullptr;
    QWidget* m_leading = nullptr;
    QSize m_leadingSize;
    int64_t m_listId = -1;
    ComboBoxList::Look m_listLook;
};

} // namespace Tallik::Widgets
