#pragma once
// Tallik::CallFlow::FlowMenuAdditionalOptions: the "Additional options" page of a call flow: the
// settings that override the service's defaults (three default prompts, retries, timeout, voice,
// repeat key, admin PIN, visual voice menu), added from a menu centred on the add button (a newly
// added row scrolls into view) and deleted per row (its trash button or right click). Every change
// acts on the store's in-memory flow at once; only Apply sends it (Back undoes nothing). The admin
// PIN field masks what is typed, takes at most 6 digits and is written into the settings on Apply.
#include "TKL/Ivr/IvrPrompt.h"
#include "TKL/Ivr/IvrWidget.h"
#include "Tallik/Utils/ViewPage.h"
#include "Tallik/Widgets/Layout/KeptRows.h"
#include "Tallik/Widgets/Overlay/CMItem.h"

#include <QPointer>

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class ComboBox;
}

namespace Tallik::CallFlow {

class FlowMenuAdditionalOptions : public Utils::ViewPage {
public:
    static constexpr int kMaxPin = 6;
    static constexpr int kScrollMs = 250;

    FlowMenuAdditionalOptions(TKD::UiContext& ctx, TKL::Ivr::IvrWidget flow);
    // None (logged by the store) when the flow cannot be read.
    static std::shared_ptr<FlowMenuAdditionalOptions> make(TKD::UiContext& ctx, int64_t flowId);

    QString title() const override { return "Additional options"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;
    // Keeps the rows that show the same, the PIN field always, so its focus and typing outlast a
    // pick, an add or a delete.
    bool refreshWidget() override;

    const TKL::Ivr::IvrRootConfig& config() const { return m_flow.config; }
    // The add menu's items: what is not set yet.
    std::vector<QString> addable() const;
    // The add menu: "Prompts" (opening the missing prompts at the same place) and the other
    // missing settings; with prompts, the missing prompts.
    std::vector<Widgets::CMItem> menuItems(bool prompts);
    // Opens the add menu (or its prompts) centred on the add button.
    void openAddMenu(bool prompts);
    void add(const QString& item);
    // The row an add asked to show, until a drawing has scrolled it into view.
    const QString& marker() const { return m_marker; }
    void setPin(const QString& digits);
    bool canSave() const;
    void save();
    // The free keys of the main menu for the repeat key (0..11).
    std::vector<int> freeKeys() const;

private:
    // What a row shows: its title, a prompt's card (a drop-down's row is kept by its title alone).
    struct RowKey {
        QString title;
        QString shown;
        std::vector<QString> values;
        std::optional<TKL::Ivr::IvrPrompt> prompt;
        bool operator==(const RowKey&) const = default;
    };
    // The set fields' rows in their order, or the empty text, then the add button, into m_body.
    void placeRows();
    bool repeatKeySet() const;
    // The PIN row shows while the settings hold a PIN or the field holds text.
    bool pinSet() const;
    // Puts the page's settings and default prompts into the store's flow, unsent, and redraws.
    void edited();
    QWidget* row(const QString& title, const QString& hint, QWidget* control, std::function<void()> remove,
                 std::function<void()> onTap = nullptr);
    void scrollToMarker();
    // What the drop-down of a set setting shows: its value, the values offered and whether the
    // current one is marked in the list; none for a setting that is not set.
    struct Choice {
        QString shown;
        std::vector<QString> values;
        bool mark = true;
    };
    std::optional<Choice> choiceOf(const QString& title) const;

    TKD::UiContext& m_ctx;
    TKL::Ivr::IvrWidget m_flow;
    TKL::Ivr::IvrRootConfig m_original;
    QString m_pin;
    QString m_marker; // the title of the row to scroll into view
    QPointer<QWidget> m_addButton;
    QPointer<QWidget> m_body;
    Widgets::KeptRows<RowKey> m_rows;
    // The drop-downs of the shown rows by their titles; a pick shows the new value in its field.
    std::map<QString, QPointer<Widgets::ComboBox>> m_choices;
};

} // namespace Tallik::CallFlow
