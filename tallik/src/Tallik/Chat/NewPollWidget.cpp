/*
 * Builds a poll dialog whose controls all feed one refresh step. Typing, the switch, and adding or
 * removing an option change the fields or the flag and then reach rebuild(), which derives the row
 * buttons, the add link and the Create button from that state. _options and m_rows run in
 * parallel: one index names the same option in both. show() and hide() find the dialog through a
 * record held by the context, and create() hands the filled-in poll to the callback before it
 * closes the dialog.
 */
#include "Tallik/Chat/NewPollWidget.h"

#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Controls/Button2.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/CharacterLimit.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"

#include "TKD/UiContext.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Chat {

using namespace Widgets;

namespace {

// Serves as both width and height of the dialog frame.
constexpr int kSize = 600;

QString fieldSheet()
{
    return QStringLiteral(
               "QLineEdit { background: white; border: 1px solid %1; border-radius: 8px; padding: 8px 12px; color: %2; }")
        .arg(KitColors::css(KitColors::lineGrey), KitColors::css(KitColors::darkText));
}

// The field comes back without a parent; the layout the caller adds it to gives it one, and with
// it an owner.
KitLineEdit* makeField(const QString& hint)
{
    auto* field = new KitLineEdit;
    field->setFont(KitFont::regular(16));
    field->setPlaceholderText(hint);
    field->setStyleSheet(fieldSheet());
    return field;
}

} // namespace

NewPollWidget* NewPollWidget::show(TKD::UiContext& ctx, OnCreate onCreate)
{
    auto* dialog = new NewPollWidget(ctx, std::move(onCreate));
    ctx.single<Record>().dialog = dialog;
    OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

// Does nothing when no dialog is recorded or the recorded one is already destroyed.
void NewPollWidget::hide(TKD::UiContext& ctx)
{
    auto& record = ctx.single<Record>();
    QPointer<NewPollWidget> dialog = record.dialog;
    if (!dialog) return;
    // Cleared before closing, so a hide() that runs during the close finds nothing and returns.
    record.dialog = nullptr;
    OverlayLayer::closeDialog(ctx, dialog);
}

NewPollWidget* NewPollWidget::current(TKD::UiContext& ctx)
{
    return ctx.single<Record>().dialog;
}

// The parts come first and the two starting options last: _addOption() inserts into m_optionList
// and its rebuild() reads _question, so both must exist by then.
NewPollWidget::NewPollWidget(TKD::UiContext& ctx, OnCreate onCreate_, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), onCreate(std::move(onCreate_))
{
    setObjectName("newPoll");
    const QColor dark = QColor::fromRgba(KitColors::darkText);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    column->addWidget(KitLabel::make("Question", KitFont::semibold(16), dark));
    _question = makeField("Ask a question");
    _question->setObjectName("pollQuestion");
    connect(_question, &QLineEdit::textChanged, this, [this] { onQuestionChanged(); });
    column->addWidget(_question);

    auto* multiple = new QWidget;
    auto* multipleRow = new QHBoxLayout(multiple);
    multipleRow->setContentsMargins(0, 10, 0, 0);
    multipleRow->addWidget(KitLabel::make("Multiple answers", KitFont::semibold(16), dark));
    multipleRow->addStretch(1);
    m_switch = TallikSwitch::build(_isMultiple, [this](bool on) { setMultiple(on); });
    multipleRow->addWidget(m_switch);
    column->addWidget(multiple);

    column->addWidget(KitLabel::make("Poll options", KitFont::semibold(16), dark));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    m_optionList = new QVBoxLayout(list);
    m_optionList->setContentsMargins(0, 0, 0, 0);
    m_optionList->setSpacing(10);
    // The stretch stays the last item of the list and takes the spare height, which keeps a few
    // rows at the top instead of spread out.
    m_optionList->addStretch(1);
    scroll->setWidget(list);
    // The dialog's white shows through the list.
    scroll->setStyleSheet("QScrollArea { background: transparent; }");
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto* add = Link::span([this] { _addOption(); }, KitFont::semibold(16), QColor::fromRgba(KitColors::accent),
                           "+ Add an option");
    add->setObjectName("pollAddOption");
    m_addOption = add;
    column->addWidget(add, 0, Qt::AlignLeft);

    auto* footer = new QWidget;
    m_footer = new QVBoxLayout(footer);
    m_footer->setContentsMargins(0, 10, 0, 0);
    column->addWidget(footer, 0, Qt::AlignHCenter);

    DialogWidget::Options o;
    o.width = kSize;
    o.height = kSize;
    o.titleCentered = true;
    // The close handler holds the context, not the dialog, and lets hide() look up which dialog to
    // close.
    TKD::UiContext* c = &ctx;
    o.doClose = [c] {
        hide(*c);
        return true;
    };
    auto* frame = new DialogWidget(ctx, content, "New poll", o);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // The area offered is far larger than the 600 by 600 frame, so it doesn't limit the size the
    // frame reports.
    setFixedSize(frame->sizeIn(QSize(10000, 10000)));

    // A poll starts with two empty options. The first call also makes the Create button, through
    // rebuild(), and it starts disabled because nothing has been typed.
    _addOption();
    _addOption();
}

// The record's QPointer lets go of a disposed dialog by itself (the context may be going too).
NewPollWidget::~NewPollWidget() = default;

void NewPollWidget::onQuestionChanged()
{
    // A cut changes the text again, and that change rebuilds.
    if (Widgets::CharacterLimit::enforce(*_question, kQuestionLimit)) return;
    rebuild();
}

// Reached from the switch and from other callers alike; rebuild() writes the value back to the
// switch, so the two agree whoever made the change.
void NewPollWidget::setMultiple(bool multiple)
{
    _isMultiple = multiple;
    rebuild();
}

void NewPollWidget::_addOption()
{
    // The limit is checked here as well as by hiding the link, so a direct call with five options
    // adds nothing.
    if (_options.size() >= size_t(kMaxOptions)) return;
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* field = makeField("Option");
    field->setObjectName("pollOption");
    connect(field, &QLineEdit::textChanged, this, [this] { rebuild(); });
    line->addWidget(field, 1);
    auto* remove = new QPushButton;
    remove->setObjectName("pollDeleteOption");
    remove->setFixedSize(24, 24);
    remove->setFlat(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setIcon(QIcon(Style::AssetStore::of(m_ctx).pixmap("assets/img/trash.svg", QSize(24, 24),
                                                              QColor::fromRgba(KitColors::red), devicePixelRatioF())));
    remove->setIconSize(QSize(24, 24));
    remove->setStyleSheet("QPushButton { border: none; background: transparent; }");
    // The row is looked up by pointer at the time of the click, because its index moves: once row
    // 2 is removed, the former row 3 is row 2.
    connect(remove, &QPushButton::clicked, this, [this, row] {
        const auto it = std::find(m_rows.begin(), m_rows.end(), row);
        if (it != m_rows.end()) removeOption(int(it - m_rows.begin()));
    });
    line->addWidget(remove);
    // Inserts just before the trailing stretch: with only the stretch the count is 1 and the row
    // goes to 0, and the next row goes to 1.
    m_optionList->insertWidget(m_optionList->count() - 1, row);
    _options.push_back(field);
    m_rows.push_back(row);
    rebuild();
}

void NewPollWidget::removeOption(int index)
{
    // The first two options stay.
    if (index < 2 || index >= int(_options.size())) return;
    QWidget* row = m_rows[size_t(index)];
    // Both vectors lose the same index, or later lookups would pair a row with another option's
    // field.
    m_rows.erase(m_rows.begin() + index);
    _options.erase(_options.begin() + index);
    row->hide();
    // The call can come from the clicked signal of a button inside this row, so the row is only
    // hidden now and deleted once control is back in the event loop.
    row->deleteLater();
    rebuild();
}

QWidget* NewPollWidget::deleteButton(int index) const
{
    if (index < 2 || index >= int(m_rows.size())) return nullptr;
    return m_rows[size_t(index)]->findChild<QPushButton*>("pollDeleteOption");
}

// Any character counts as text, a space included; the fields are not trimmed.
bool NewPollWidget::_isReady2Send() const
{
    if (_question->text().isEmpty()) return false;
    for (const QLineEdit* o : _options)
        if (o->text().isEmpty()) return false;
    return true;
}

QStringList NewPollWidget::getOptionTextList() const
{
    QStringList out;
    for (const QLineEdit* o : _options) out << o->text();
    return out;
}

void NewPollWidget::create()
{
    // Checked again here, since create() can be called without the button.
    if (!_isReady2Send()) return;
    TKD::Zaz::ZazPollInfo info;
    info.question = _question->text();
    info.options = getOptionTextList();
    info.isMultiple = _isMultiple;
    info.textProvided = false;
    // The callback and the context are taken into locals because the callback may destroy this
    // dialog; nothing after the call touches a member.
    const OnCreate callback = onCreate;
    TKD::UiContext& ctx = m_ctx;
    if (callback) callback(info);
    hide(ctx);
}

// Safe to repeat: it sets everything from the current state and builds only the Create button,
// once.
void NewPollWidget::rebuild()
{
    // Each row has a delete button, but it shows only from index 2 on, matching the check in
    // removeOption().
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (auto* b = m_rows[i]->findChild<QPushButton*>("pollDeleteOption")) b->setVisible(i >= 2);
    if (m_addOption) m_addOption->setVisible(_options.size() < size_t(kMaxOptions));
    if (m_switch) m_switch->setValue(_isMultiple);
    // The button stays and turns on or off in place: the pointer resting on it, or a press, outlasts
    // the keystrokes.
    const bool ready = _isReady2Send();
    if (m_footer && !m_create) {
        m_create = Button2::bigText(
            m_ctx, [this] { create(); }, "Create", ready, 450);
        m_create->setObjectName("pollCreate");
        m_footer->addWidget(m_create);
    }
    if (m_create) {
        Button2::setEnabled(m_create, ready);
        m_create->setEnabled(ready);
    }
}

} // namespace Tallik::Chat
