/*
 * Edits the default prompts and settings of a flow on the page's own copy, with a removable row
 * for each option in force and an add menu for the rest. Adding, picking and deleting go through
 * edited, which carries the change into the manager's in-memory flow and asks for an update;
 * placeRows then derives the rows from the copy again. Typed PIN digits wait in m_pin until save,
 * which puts them into the settings and passes the flow to updateFlow. Handlers lock a weak
 * pointer to the page before they act, since menus and pushed pages may outlive it.
 */
#include "Tallik/CallFlow/FlowMenuAdditionalOptions.h"

#include "TKL/Utils/FlowModelUtils.h"
#include "Tallik/CallFlow/FlowAudioPromptPreview.h"
#include "Tallik/CallFlow/FlowMenuEnterMessage.h"
#include "Tallik/CallFlow/FlowMenuManager.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/OutlinedAddButton.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "TKD/UiContext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrPrompt;
using TKL::Ivr::IvrPrompts;
using TKL::Utils::FlowModelUtils;

namespace {

// Describes a default prompt: number is its key in defaultPrompts, title heads and names its row,
// menuItem is what the add menu shows and add matches, and text is what a newly added prompt says.
struct PromptField {
    int number;
    const char* title;
    const char* hint;
    const char* menuItem;
    const char* text;
};
// The order here is the order of both the rows and the menu entries.
const PromptField kPrompts[] = {
    {IvrPrompts::notPressed, "Timeout prompt", "This prompt is played when user did not make any selection",
     "Timeout prompt", "Please enter some extension."},
    {IvrPrompts::notRecognized, "Unsupported option prompt",
     "This prompt is played when user selected unsupported option", "Invalid extension prompt",
     "Sorry, we could not find that extension. Please try again."},
    {IvrPrompts::maxAttempts, "Max attempts prompt",
     "This prompt is played when user exceeded maximum attempts to make a selection", "Max attempts prompt",
     "You have reached maximum number of attempts. Please, call back and try again."},
};

} // namespace

// The parameter is moved into m_flow, so m_original and m_pin read from m_flow, which has to be
// initialised before them. m_original is a clone that later edits leave alone; canSave compares
// against it.
FlowMenuAdditionalOptions::FlowMenuAdditionalOptions(TKD::UiContext& ctx, TKL::Ivr::IvrWidget flow)
    : ViewPage(false),
      m_ctx(ctx),
      m_flow(std::move(flow)),
      m_original(m_flow.config.clone()),
      m_pin(m_flow.config.settings.adminPin.value_or(QString()))
{}

// Gives null when the manager does not know the flow. The page has to be owned by a shared_ptr,
// because its handlers are built from shared_from_this.
std::shared_ptr<FlowMenuAdditionalOptions> FlowMenuAdditionalOptions::make(TKD::UiContext& ctx, int64_t flowId)
{
    auto flow = FlowMenuManager::shared(ctx).flowForId(flowId);
    if (!flow) return nullptr;
    return std::make_shared<FlowMenuAdditionalOptions>(ctx, *flow);
}

// Without a main configuration the keys are worked out from an empty one, so callers need no case
// of their own for it.
std::vector<int> FlowMenuAdditionalOptions::freeKeys() const
{
    const TKL::Ivr::IvrConfig* main = m_flow.config.mainIvrConfig();
    return main ? FlowModelUtils::getIvrAvailableDtmfKeys(*main, true)
                : FlowModelUtils::getIvrAvailableDtmfKeys({}, true);
}

// A repeat key counts only while it is among the free keys. If it stands for key 5 and the free
// keys are 1 and 2, this is false: the row is not shown and the add menu offers "Repeat key"
// again.
bool FlowMenuAdditionalOptions::repeatKeySet() const
{
    const auto& key = m_flow.config.settings.repeatKey;
    if (!key) return false;
    const int k = FlowModelUtils::letterToKey(*key);
    const auto free = freeKeys();
    return std::find(free.begin(), free.end(), k) != free.end();
}

// Lists what is not in force at the moment. placeRows leaves out the add button when this is
// empty.
std::vector<QString> FlowMenuAdditionalOptions::addable() const
{
    const auto& s = m_flow.config.settings;
    std::vector<QString> items;
    for (const PromptField& p : kPrompts)
        if (!m_flow.config.defaultPrompts.find(p.number)) items.push_back(p.menuItem);
    if (!s.attempts) items.push_back("Retries");
    if (!s.timeout) items.push_back("Timeout");
    if (!s.voice) items.push_back("Voice");
    if (!repeatKeySet()) items.push_back("Repeat key");
    if (!pinSet()) items.push_back("Admin pin");
    if (!s.visual) items.push_back("Visual IVR");
    return items;
}

// Puts the chosen option in force with a starting value and remembers its row in m_marker, so that
// the page scrolls to it once it is drawn.
void FlowMenuAdditionalOptions::add(const QString& item)
{
    auto& s = m_flow.config.settings;
    m_marker = item;
    for (const PromptField& p : kPrompts)
        if (item == p.menuItem) {
            IvrPrompt prompt;
            prompt.prefer = "text_auto";
            prompt.textAuto = p.text;
            m_flow.config.defaultPrompts.put(p.number, prompt);
            // Rows are named by title, not by menu entry: "Invalid extension prompt" adds the row
            // called "Unsupported option prompt", and the scroll would not find it under the
            // menu's name.
            m_marker = p.title;
        }
    if (item == "Retries") s.attempts = 3;
    if (item == "Timeout") s.timeout = 15;
    if (item == "Voice") s.voice = "Jane";
    if (item == "Visual IVR") s.visual = true;
    // An empty but present PIN is enough for pinSet to show the field, ready for typing.
    if (item == "Admin pin") s.adminPin = QString();
    if (item == "Repeat key") {
        const auto free = freeKeys();
        if (free.empty()) {
            // Nothing was added, so a later drawing must not look for a "Repeat key" row.
            m_marker.clear();
            Widgets::TallikWarningDialog::show(m_ctx, "There is no available key left for this flow", "No keys left",
                                               {"Ok", nullptr, {}});
            return;
        }
        // Key 10 is preferred when free, else the first free key is taken: 3, 5 and 10 give 10,
        // while 3 and 5 give 3.
        const bool star = std::find(free.begin(), free.end(), 10) != free.end();
        s.repeatKey = FlowModelUtils::keyToLetter(star ? 10 : free.front());
    }
    edited();
}

// Either source is enough: adminPin is present but empty just after the row is added, while m_pin
// holds digits typed since, which are not in the settings yet.
bool FlowMenuAdditionalOptions::pinSet() const
{
    return m_flow.config.settings.adminPin.has_value() || !m_pin.isEmpty();
}

void FlowMenuAdditionalOptions::edited()
{
    // Every change acts on the store's in-memory flow at once; only Apply sends it.
    auto& store = FlowMenuManager::shared(m_ctx);
    // Starts from the manager's present flow and replaces just the two parts this page edits, so
    // whatever else changed there is kept. If the manager no longer has the flow, the edit stays
    // in the page's copy.
    if (auto stored = store.flowForId(m_flow.widgetId)) {
        stored->config.settings = m_flow.config.settings;
        stored->config.defaultPrompts = m_flow.config.defaultPrompts;
        store.holdFlow(std::move(*stored));
    }
    update();
}

// Gives the entries of the add menu, or with prompts set those of its second level, the missing
// prompts. The first level groups these under "Prompts", which opens the second.
std::vector<Widgets::CMItem> FlowMenuAdditionalOptions::menuItems(bool prompts)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto adder = [weak](const QString& item) {
        return [weak, item] {
            if (auto p = std::static_pointer_cast<FlowMenuAdditionalOptions>(weak.lock())) p->add(item);
        };
    };
    std::vector<QString> missing;
    for (const PromptField& p : kPrompts)
        if (!m_flow.config.defaultPrompts.find(p.number)) missing.push_back(p.menuItem);
    std::vector<Widgets::CMItem> items;
    if (prompts) {
        for (const QString& item : missing) items.emplace_back(item, adder(item));
        return items;
    }
    if (!missing.empty())
        items.emplace_back(
            "Prompts",
            [weak] {
                if (auto p = std::static_pointer_cast<FlowMenuAdditionalOptions>(weak.lock())) p->openAddMenu(true);
            },
            QString(), Widgets::MIState::enabled, Widgets::MIStyle::normal,
            std::vector<Widgets::MIDecoration>{Widgets::MIDecoration::withChevron});
    // addable names the missing prompts too; they are skipped here because the "Prompts" entry
    // already leads to them.
    for (const QString& item : addable())
        if (std::find(missing.begin(), missing.end(), item) == missing.end()) items.emplace_back(item, adder(item));
    return items;
}

void FlowMenuAdditionalOptions::openAddMenu(bool prompts)
{
    QWidget* add = m_addButton;
    if (!add) return;
    // Centred on the add button.
    auto* menu = new Widgets::ContextMenu(m_ctx, menuItems(prompts));
    // The menu has not been laid out yet, and its size is needed below to place it.
    menu->adjustSize();
    const QPointF centre =
        Widgets::OverlayLayer::toWindow(m_ctx, add, QPointF(add->width() / 2.0, add->height() / 2.0));
    // Half the menu's size is taken off the centre to get its corner: a centre of (200, 324) and a
    // menu of 180 x 240 give (110, 204).
    Widgets::OverlayLayer::showAt(m_ctx, centre - QPointF(menu->width() / 2.0, menu->height() / 2.0), menu);
}

// Brings the row named by m_marker into view with the smallest move that does it, and leaves the
// bar alone when the row is already visible.
void FlowMenuAdditionalOptions::scrollToMarker()
{
    QScrollArea* area = scrollArea();
    if (m_marker.isEmpty() || !area) return;
    QWidget* holder = area->widget();
    QWidget* field = holder ? holder->findChild<QWidget*>("flow.settings." + m_marker) : nullptr;
    if (!field) return; // not built yet: the next drawing tries again
    // Cleared once the row is found, so that later redraws do not pull the list back to it.
    m_marker.clear();
    QScrollBar* bar = area->verticalScrollBar();
    const int top = field->mapTo(holder, QPoint(0, 0)).y();
    const int bottom = top + field->height();
    const int view = area->viewport()->height();
    int target = bar->value();
    // With the bar at 100 and a view of 400, a row from 550 to 610 ends below 500, so the target
    // becomes 210 and the row sits at the lower edge.
    if (bottom > target + view) target = bottom - view;
    // Tested second, so the top wins for a row taller than the view: with a view of 400, a row
    // from 300 to 800 first gives 400, then 300.
    if (top < target) target = top;
    target = std::clamp(target, bar->minimum(), bar->maximum());
    if (target == bar->value()) return;
    auto* move = new QPropertyAnimation(bar, "value", bar);
    move->setObjectName("flow.settings.scroll");
    move->setDuration(kScrollMs);
    move->setEasingCurve(QEasingCurve::OutCubic);
    move->setStartValue(bar->value());
    move->setEndValue(target);
    // The animation deletes itself when it ends; being a child of the bar, it also goes if the
    // list is destroyed midway.
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

// The one source for a drop-down's text, its list and its marked entry. None means the setting is
// not in force, and placeRows then forgets the drop-down. Three retries, for example, give "3"
// with the values "1" to "9".
std::optional<FlowMenuAdditionalOptions::Choice> FlowMenuAdditionalOptions::choiceOf(const QString& title) const
{
    const auto& s = m_flow.config.settings;
    if (title == "Retries" && s.attempts)
        return Choice{QString::number(*s.attempts), {"1", "2", "3", "4", "5", "6", "7", "8", "9"}};
    if (title == "Timeout" && s.timeout) return Choice{QString::number(*s.timeout), {"15", "30", "45", "60"}};
    if (title == "Voice" && s.voice) return Choice{*s.voice, {"Jane", "John"}};
    if (title == "Repeat key" && repeatKeySet()) {
        std::vector<QString> keys;
        for (int k : freeKeys()) keys.push_back(FlowModelUtils::keyToLetter(k));
        // The false switches off the mark, so the list of keys opens with none of them
        // highlighted.
        return Choice{*s.repeatKey, keys, false};
    }
    // "Off" is a value of its own, not a missing setting, so its row stays until it is deleted.
    if (title == "Visual IVR" && s.visual) return Choice{*s.visual ? "On" : "Off", {"On", "Off"}};
    return std::nullopt;
}

void FlowMenuAdditionalOptions::setPin(const QString& digits)
{
    // The field keeps the focus: only the apply button is made again.
    m_pin = digits.left(kMaxPin);
    updateTitle();
}

bool FlowMenuAdditionalOptions::canSave() const
{
    // A missing PIN and an empty one compare as equal here, so a PIN typed and wiped again is no
    // change by itself.
    const bool pinChanged = m_pin != m_original.settings.adminPin.value_or(QString());
    return !m_flow.config.settings.equalsTo(m_original.settings) || pinChanged ||
           !m_flow.config.defaultPrompts.equalsTo(m_original.defaultPrompts);
}

void FlowMenuAdditionalOptions::save()
{
    if (!canSave()) return;
    // Takes the manager's present flow as the base, so that parts this page does not edit are sent
    // as they stand there; the page's own copy serves when the manager has none.
    auto stored = FlowMenuManager::shared(m_ctx).flowForId(m_flow.widgetId);
    TKL::Ivr::IvrWidget flow = stored ? *stored : m_flow;
    flow.config.settings = m_flow.config.settings;
    // An empty field is saved as no PIN at all. This has to follow the copying of the settings
    // above, whose adminPin does not hold the typed digits.
    m_flow.config.settings.adminPin = m_pin.isEmpty() ? std::nullopt : std::optional<QString>(m_pin);
    flow.config.settings.adminPin = m_flow.config.settings.adminPin;
    flow.config.defaultPrompts = m_flow.config.defaultPrompts;
    FlowMenuManager::shared(m_ctx).updateFlow(flow);
    popPage();
}

QWidget* FlowMenuAdditionalOptions::rightButton(QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* button =
        Widgets::Button::roundApply(m_ctx, canSave() ? std::function<void()>([weak] {
                                        if (auto s = std::static_pointer_cast<FlowMenuAdditionalOptions>(weak.lock()))
                                            s->save();
                                    })
                                                     : std::function<void()>());
    button->setParent(parent);
    button->setObjectName("flow.apply");
    return button;
}

// Lays out a row: title, hint and control in a column with the delete button beside it. The object
// name built from the title is what scrollToMarker searches for, so the two must agree.
QWidget* FlowMenuAdditionalOptions::row(const QString& title, const QString& hint, QWidget* control,
                                        std::function<void()> remove, std::function<void()> onTap)
{
    auto* box = new QWidget;
    box->setObjectName("flow.settings." + title);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    auto* texts = FlowUi::vbox(6);
    QWidget* titleLabel = FlowUi::text(title, KitColors::darkText, 16, true);
    auto* hintLabel = static_cast<QLabel*>(FlowUi::text(hint, KitColors::grey, 14));
    hintLabel->setWordWrap(true);
    // Prompt rows pass onTap, which makes title and hint open the same editor as the card; the
    // other rows leave it out.
    if (onTap)
        for (QWidget* w : {titleLabel, static_cast<QWidget*>(hintLabel)}) Widgets::Link::attach(w, {onTap});
    texts->layout()->addWidget(titleLabel);
    texts->layout()->addWidget(hintLabel);
    texts->layout()->addWidget(control);
    h->addWidget(texts, 1);
    auto* del = new Widgets::RoundLink(32, QColor::fromRgba(KitColors::lightGreyFill),
                                       Widgets::TintedIcon::centred(m_ctx, "assets/img/trash.svg",
                                                                    QColor::fromRgba(KitColors::red), {16, 16}),
                                       remove);
    del->setObjectName("flow.settings.delete");
    h->addWidget(del, 0, Qt::AlignTop);
    // A right click anywhere on the row offers the same removal, on its controls too (they take
    // the press, so the row alone would not see it; of nested listeners the innermost shows it).
    auto menu = [ctx = &m_ctx, remove](QPointF at) {
        Widgets::ContextMenu::showAt(*ctx, {Widgets::CMItem("Delete", remove)}, at);
    };
    Widgets::ContextMenu::region(m_ctx, box, menu);
    // Has to come after all the controls are in the box, since it covers the children present at
    // this moment.
    for (QWidget* w : box->findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(w)) continue; // passes the press on to the row
        // A line edit would otherwise open its own editing menu on a right click.
        if (qobject_cast<QLineEdit*>(w)) w->setContextMenuPolicy(Qt::NoContextMenu);
        Widgets::ContextMenu::region(m_ctx, w, menu);
    }
    return box;
}

QWidget* FlowMenuAdditionalOptions::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* body = FlowUi::vbox(30);
    body->setObjectName("flow.settings");
    m_body = body;
    // The body is new, so rows and drop-downs remembered from an earlier one must not pass for
    // rows already shown.
    m_rows.forget();
    m_choices.clear();
    placeRows();
    QWidget* page = scrollContent(body, parent);
    // A press on a control that takes no focus (a row's trash button) would hand the focus to the
    // list and take it from the PIN field; the list is still reached with Tab.
    page->setFocusPolicy(Qt::TabFocus);
    return page;
}

bool FlowMenuAdditionalOptions::refreshWidget()
{
    // Without a body there is nothing to update in place, and false tells the caller so.
    if (!m_body) return false;
    placeRows();
    // The column and the list take their new heights now, not on the next turn of the loop: the
    // scroll to a new row measures them.
    m_body->layout()->activate();
    if (QScrollArea* area = scrollArea(); area && area->widget() && area->widget()->layout())
        area->widget()->layout()->activate();
    updateTitle();
    return true;
}

// Works out the rows the page should show now, hands them to m_rows, then brings the kept
// drop-downs up to date. Both the first drawing and each refresh pass through here, so it must
// give the right rows from any earlier state.
void FlowMenuAdditionalOptions::placeRows()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto self = [weak] { return std::static_pointer_cast<FlowMenuAdditionalOptions>(weak.lock()); };
    QWidget* body = m_body;
    auto& s = m_flow.config.settings;
    // Each row is made only when no row shows the same already (the makers run here, at once).
    std::vector<Widgets::KeptRows<RowKey>::Wanted> wanted;
    // The makers may capture locals by reference because they run before this method returns.
    // Handlers placed on the widgets run later and must capture by value.
    auto want = [&](RowKey key, std::function<QWidget*()> make) { wanted.push_back({std::move(key), std::move(make)}); };
    // The drop-down of a setting: its list is asked afresh at every opening, so it offers and marks
    // what the setting holds then.
    auto choice = [this, self](const QString& title, std::function<void(const QString&)> set) -> QWidget* {
        auto* box = new Widgets::ComboBox(
            m_ctx, choiceOf(title).value_or(Choice{}).shown,
            [self, title] {
                std::vector<Widgets::ComboBoxItem> items;
                auto p = self();
                const std::optional<Choice> now = p ? p->choiceOf(title) : std::nullopt;
                if (now)
                    for (const QString& v : now->values) items.push_back({v, v, now->mark && v == now->shown});
                return items;
            },
            [self, set](const QString& v) {
                // The setters passed in use the page through a plain this pointer. Locking the
                // page first keeps it alive for the call, so set must not run outside this test.
                if (auto p = self()) {
                    set(v);
                    p->edited();
                }
            },
            Widgets::TextLook{15, QFont::Normal, KitColors::darkText});
        box->setObjectName("flow.settings.choice");
        m_choices[title] = box;
        return box;
    };
    bool any = false;
    // A prompt's row is keyed by its title and the prompt itself, so an edited prompt gets a new
    // row while the untouched ones stay.
    for (const PromptField& p : kPrompts) {
        const IvrPrompt* prompt = m_flow.config.defaultPrompts.find(p.number);
        if (!prompt) continue;
        any = true;
        const int number = p.number;
        // Takes the prompt by copy: the pointer leads into defaultPrompts, which may have changed
        // by the time of a tap.
        auto edit = [this, self, number, prompt = *prompt] {
            auto page = self();
            if (!page) return;
            std::weak_ptr<ViewPage> weakPage = page;
            controller()->pushPage(std::make_shared<FlowMenuEnterMessage>(
                m_ctx,
                [weakPage, number](const IvrPrompt& edited) {
                    // The message page can finish after this page is gone; its answer is then
                    // dropped. Otherwise the edited prompt replaces the one under the same number.
                    auto s = std::static_pointer_cast<FlowMenuAdditionalOptions>(weakPage.lock());
                    if (!s) return;
                    s->controller()->popPage();
                    s->m_flow.config.defaultPrompts.put(number, edited);
                    s->edited();
                },
                prompt));
        };
        // The prompt's text is shown whole.
        want({p.title, {}, {}, *prompt}, [&, edit, number, p, drawn = *prompt] {
            QWidget* shown = FlowAudioPromptPreview::forPrompt(m_ctx, drawn, KitColors::darkText, std::nullopt);
            QWidget* card = FlowUi::card(FlowUi::chevronRow(m_ctx, shown), edit);
            card->setMinimumHeight(56);
            return row(
                p.title, p.hint, card,
                [self, number] {
                    if (auto page = self()) {
                        page->m_flow.config.defaultPrompts.remove(number);
                        page->edited();
                    }
                },
                edit);
        });
    }
    // A drop-down setting's row, kept by its title: a pick shows the new value in the same field.
    // Delete resets the setting.
    using Settings = TKL::Ivr::IvrSettings;
    // Takes how to set and how to clear a setting, so that the row itself is the same for each
    // drop-down. The key holds no value, which is why the text on show is corrected at the end of
    // placeRows.
    auto setting = [&](const QString& title, const QString& hint, std::function<void(const QString&)> set,
                       std::function<void(Settings&)> reset) {
        any = true;
        want({title, {}, {}, std::nullopt}, [&, title, hint, set, reset] {
            return row(title, hint, choice(title, set), [self, reset] {
                if (auto p = self()) {
                    reset(p->m_flow.config.settings);
                    p->edited();
                }
            });
        });
    };
    if (s.attempts)
        setting("Retries",
                QString::fromUtf8(
                    "Number of times to repeat a menu if user doesn\u2019t make a choice before call is disconnected"),
                [this](const QString& v) { m_flow.config.settings.attempts = v.toLongLong(); },
                [](Settings& x) { x.attempts.reset(); });
    if (s.timeout)
        setting("Timeout", "Duration in seconds to wait for user input",
                [this](const QString& v) { m_flow.config.settings.timeout = v.toLongLong(); },
                [](Settings& x) { x.timeout.reset(); });
    if (s.voice)
        setting("Voice", "Voice to use for converting text to speech",
                [this](const QString& v) { m_flow.config.settings.voice = v; }, [](Settings& x) { x.voice.reset(); });
    // Tests that the key is still free, not just that one is stored, in line with choiceOf; a box
    // made for a taken key would have no text and no list.
    if (repeatKeySet())
        setting("Repeat key", "Key to re-play the menu prompt",
                [this](const QString& v) { m_flow.config.settings.repeatKey = v; },
                [](Settings& x) { x.repeatKey.reset(); });
    if (pinSet()) {
        any = true;
        // Keyed by its title alone: the field, its focus and what is being typed outlast a redraw.
        want({"Admin pin", {}, {}, std::nullopt}, [&] {
            auto* pin = new QLineEdit(m_pin);
            pin->setObjectName("flow.settings.pin");
            pin->setEchoMode(QLineEdit::Password);
            pin->setMaxLength(kMaxPin);
            // The validator accepts up to six digits and nothing else; the field is its parent and
            // deletes it.
            pin->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), pin));
            // textEdited reports the user's typing, not text set by code. It leads to setPin
            // rather than edited, so typing does not redraw the rows.
            QObject::connect(pin, &QLineEdit::textEdited, pin, [self](const QString& t) {
                if (auto p = self()) p->setPin(t);
            });
            return row("Admin pin", "PIN allowing to re-record prompt for any Message option during the call", pin,
                       [self] {
                           if (auto p = self()) {
                               // Both have to go: with either left, pinSet stays true and the row
                               // would remain after Delete.
                               p->m_pin.clear();
                               p->m_flow.config.settings.adminPin.reset();
                               p->edited();
                           }
                       });
        });
    }
    if (s.visual)
        setting("Visual IVR", "Controls if Visual IVR is allowed on this Flow",
                [this](const QString& v) { m_flow.config.settings.visual = v == "On"; },
                [](Settings& x) { x.visual.reset(); });
    // The hint is wanted only while no option is in force; the first option added takes its place.
    if (!any)
        want({{}, "empty", {}, std::nullopt},
             [] {
                 QWidget* text = FlowUi::text("Customize your IVR by overriding default options", KitColors::grey, 15);
                 text->setObjectName("flow.settings.empty");
                 return text;
             });
    const bool addable = !this->addable().empty();
    if (addable)
        want({{}, "add", {}, std::nullopt}, [&] {
            auto* add = new Widgets::OutlinedAddButton(m_ctx, "Add option", 48, [self](QWidget*) {
                if (auto p = self()) p->openAddMenu(false);
            });
            add->setObjectName("flow.settings.add");
            m_addButton = add;
            return add;
        });
    // The cast relies on the body from FlowUi::vbox having a box layout.
    m_rows.place(static_cast<QBoxLayout*>(body->layout()), std::move(wanted));
    // Forgets drop-downs that are gone or whose setting was deleted, and corrects the text of the
    // others: after picking "5" for a Retries of "3", the same box stays and now reads "5".
    // Erasing gives the next position, so the loop steps forward only for entries it keeps.
    for (auto it = m_choices.begin(); it != m_choices.end();) {
        const std::optional<Choice> now = choiceOf(it->first);
        if (!it->second || !now) {
            it = m_choices.erase(it);
            continue;
        }
        if (it->second->text() != now->shown) it->second->setText(now->shown);
        ++it;
    }
    // openAddMenu places its menu by this button and does nothing without it.
    if (!addable) m_addButton = nullptr;
    // The wrapped hints need their height at the column's width.
    if (const int height = body->heightForWidth(kContentWidth); height > 0) body->setMinimumHeight(height);
    // Put off through the scheduler because refreshWidget settles the heights only after this
    // method returns, and the scroll measures them.
    if (any && !m_marker.isEmpty())
        m_ctx.scheduler().after(0, [self] {
            if (auto p = self()) p->scrollToMarker();
        });
}
} // namespace Tallik::CallFlow
