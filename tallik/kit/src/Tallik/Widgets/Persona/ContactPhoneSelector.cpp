#include "Tallik/Widgets/Persona/ContactPhoneSelector.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Lists/ListDotIndicator.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Persona/PersonaStyle.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Widgets {

using TKD::Zaz::ZazClient;
using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazPhoneNumberInfo;

namespace {

// Lines as high as their styles' line heights: the number 16 x 1.5, its label 14 x 1.4285714.
constexpr int kNumberLine = 24;
constexpr int kLabelLine = 20;
constexpr int kTitleLine = 32; // 20 x 1.6

QLabel* lineLabel(const QString& text, const QFont& font, QRgb color, int lineHeight)
{
    QLabel* l = KitLabel::make(text, font, QColor::fromRgba(color));
    l->setFixedHeight(lineHeight);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

} // namespace

ContactPhoneSelector* ContactPhoneSelector::show(TKD::UiContext& ctx, std::shared_ptr<ZazContact> contact,
                                                 Callback callback, Options options)
{
    auto* dialog = new ContactPhoneSelector(ctx, std::move(contact), std::move(callback), std::move(options));
    dialog->m_itemId = OverlayLayer::pushDialog(ctx, dialog);
    return dialog;
}

ContactPhoneSelector::ContactPhoneSelector(TKD::UiContext& ctx, std::shared_ptr<ZazContact> contact, Callback callback,
                                           Options options, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_contact(std::move(contact)),
      m_callback(std::move(callback)),
      m_options(std::move(options))
{
    setObjectName("contactPhoneSelector");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(_buildHeader());
    m_column->addSpacing(16);
    m_column->addSpacing(16); // the body goes between the two spaces
    auto* box = new RoundBox(column, QMargins(16, 16, 16, 16), 16, Qt::white, std::nullopt);
    box->setObjectName("contactPhoneBox");
    box->setFixedWidth(kWidth);
    layout->addWidget(box);
    rebuild();
}

ContactPhoneSelector::~ContactPhoneSelector()
{
    if (m_listening)
        if (ZazClient* client = ZazClient::single(m_ctx)) client->delListener(this);
}

std::vector<ZazPhoneNumberInfo> ContactPhoneSelector::numbersOf(const ZazContact& contact)
{
    return contact.userInfo().userId != 0 ? contact.userInfo().phoneNumbers : contact.abInfo().phoneNumbers;
}

bool ContactPhoneSelector::_checkNumber(const ZazPhoneNumberInfo& number) const
{
    if (number.e164.isEmpty()) return false;
    ZazClient* client = ZazClient::single(m_ctx);
    if (!client) return true;
    return client->nlcEntry(number.e164).userId != 0;
}

bool ContactPhoneSelector::_isNumberSelected(const ZazPhoneNumberInfo& number) const
{
    if (!m_options.selectorModel) return m_selected && *m_selected == number.display;
    return m_options.selectorModel->testPhoneNumber(*m_contact, number);
}

void ContactPhoneSelector::_selectNumber(const ZazPhoneNumberInfo& number)
{
    if (!m_options.selectorModel) {
        m_selected = number.display;
        return;
    }
    if (m_options.singleMode) m_options.selectorModel->clear();
    uint64_t userId = 0;
    if (m_options.resolveNumbers)
        if (ZazClient* client = ZazClient::single(m_ctx)) userId = client->nlcEntry(number.e164).userId;
    m_options.selectorModel->addPhoneNumber(m_contact, number, userId);
}

void ContactPhoneSelector::_deselectNumber(const ZazPhoneNumberInfo& number)
{
    // A single choice is only moved, never taken back.
    if (m_options.selectorModel) m_options.selectorModel->delPhoneNumber(*m_contact, number);
}

void ContactPhoneSelector::onNLEntryUpdate(const TKD::Zaz::ZazNLCEntry&)
{
    if (parentWidget()) rebuild();
}

void ContactPhoneSelector::rebuild()
{
    // The body is replaced only when it turns from the wait indicator to the list or back.
    const bool list = !lookupPending();
    if (!m_body || list != m_bodyIsList) {
        QWidget* body = _buildBody();
        if (m_body) {
            replaceInLayout(m_column, m_body, body);
        } else {
            m_column->insertWidget(2, body);
            m_body = body;
            body->show(); // a layout shows a new child of a shown widget only on a later turn
        }
        m_bodyIsList = list;
    } else {
        for (NumberLine& line : m_lines) _updateNumber(line);
    }
    // "Continue" is made again only when it turns enabled (a disabled button holds no press or focus).
    if (!m_footer || footerEnabled() != m_footerEnabled) {
        QWidget* footer = _buildFooter();
        if (m_footer) {
            replaceInLayout(m_column, m_footer, footer);
        } else {
            m_column->addWidget(footer);
            m_footer = footer;
            footer->show();
        }
    }
    // The dialog's size changes with its body: the layer places it again.
    if (m_itemId > 0) OverlayLayer::onItemChanged(m_ctx, m_itemId);
}

bool ContactPhoneSelector::lookupPending()
{
    if (!m_options.resolveNumbers) return false;
    ZazClient* client = ZazClient::single(m_ctx);
    if (!client) return false;
    bool pending = false;
    for (const ZazPhoneNumberInfo& n : numbersOf(*m_contact))
        if (!n.e164.isEmpty() && !client->nlcEntry(n.e164).loaded) pending = true;
    if (pending && !m_listening) {
        client->addListener(this);
        m_listening = true;
    }
    return pending;
}

QWidget* ContactPhoneSelector::_buildHeader()
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    QLabel* title = lineLabel("Choose number", KitFont::bold(20), KitColors::darkText, kTitleLine);
    title->setObjectName("chooseNumberTitle");
    h->addWidget(title);
    h->addStretch(1);
    QPointer<ContactPhoneSelector> self(this);
    QWidget* close = Button::roundClose(m_ctx, [self] {
        if (self) self->close();
    });
    h->addWidget(PersonaStyle::padded(close, 0, 8, 8, 0), 0, Qt::AlignTop);
    return row;
}

QWidget* ContactPhoneSelector::_buildBody()
{
    m_lines.clear();
    m_waiting = lookupPending();
    if (m_waiting) {
        QWidget* wait = PersonaStyle::padded(WaitIndicator::build(m_ctx, 64), 32, 32, 32, 32);
        wait->setObjectName("numbersWait");
        auto* centred = new QWidget;
        auto* h = new QHBoxLayout(centred);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(wait, 0, Qt::AlignCenter);
        return centred;
    }
    auto* body = new QWidget;
    body->setObjectName("numbersList");
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* head = new QWidget;
    auto* hh = new QHBoxLayout(head);
    hh->setContentsMargins(0, 4, 0, 4);
    hh->setSpacing(16);
    ModelAvatarOptions ao;
    ao.borderType = AvatarBorderType::single;
    ao.showStatus = false;
    hh->addWidget(ContactAvatar::build(m_ctx, m_contact, 40, 40, ao));
    // One line, ending in an ellipsis when too long.
    auto* name = new LinesLabel(m_contact->displayName(), KitFont::semibold(16), QColor::fromRgba(KitColors::darkText),
                                1, Qt::AlignLeft | Qt::AlignVCenter);
    name->setObjectName("contactName");
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    hh->addWidget(name, 1, Qt::AlignVCenter);
    v->addWidget(head);
    for (const ZazPhoneNumberInfo& n : numbersOf(*m_contact)) v->addWidget(_buildNumber(n));
    return body;
}

QWidget* ContactPhoneSelector::_buildNumber(const ZazPhoneNumberInfo& number)
{
    NumberLine line;
    line.number = number;
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 8, 0, 8);
    h->setSpacing(0);
    h->addWidget(PersonaStyle::flag(m_ctx, number.country, 40));
    h->addSpacing(16);
    auto* texts = new QWidget;
    auto* tv = new QVBoxLayout(texts);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->setSpacing(0);
    QLabel* display = lineLabel(number.display, KitFont::semibold(16), KitColors::darkText, kNumberLine);
    display->setObjectName("numberText");
    display->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tv->addWidget(display);
    QLabel* label = lineLabel(number.getLabel(), KitFont::regular(14), KitColors::darkText, kLabelLine);
    label->setObjectName("numberLabel");
    tv->addWidget(label);
    h->addWidget(texts, 0, Qt::AlignVCenter);
    h->addStretch(1);
    row->setObjectName("numberRow_" + number.display);
    const size_t index = m_lines.size();
    QPointer<ContactPhoneSelector> self(this);
    // A plain button (as Button::withChild makes it) whose link follows whether it can be chosen.
    Link::Options tap;
    tap.onTap = [self, index] {
        if (self) self->_tapNumber(index);
    };
    line.row = row;
    line.display = display;
    line.layout = h;
    line.link = Link::attach(row, std::move(tap));
    m_lines.push_back(line);
    _updateNumber(m_lines.back());
    return row;
}

void ContactPhoneSelector::_updateNumber(NumberLine& line)
{
    line.choosable = m_options.resolveNumbers ? _checkNumber(line.number) : true;
    QPalette pal = line.display->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(line.choosable ? KitColors::darkText : KitColors::grey));
    line.display->setPalette(pal);
    line.link->setDisabled(!line.choosable);
    // The selection dot, only on a number that can be chosen.
    const QString want = !line.choosable                   ? QString()
                         : _isNumberSelected(line.number) ? QStringLiteral("dotSelected")
                                                          : QStringLiteral("dotDeselected");
    if (line.dot && line.dot->objectName() == want) return;
    if (want.isEmpty()) {
        if (line.dot) line.layout->removeWidget(line.dot);
        dropWidget(line.dot);
        return;
    }
    QWidget* dot = want == "dotSelected" ? ListDotIndicator::selected() : ListDotIndicator::deSelected();
    if (line.dot) {
        replaceInLayout(line.layout, line.dot, dot);
    } else {
        line.layout->addWidget(dot);
        line.dot = dot;
        dot->show();
    }
}

void ContactPhoneSelector::_tapNumber(size_t index)
{
    if (index >= m_lines.size() || !m_lines[index].choosable) return;
    const ZazPhoneNumberInfo number = m_lines[index].number;
    if (_isNumberSelected(number))
        _deselectNumber(number);
    else
        _selectNumber(number);
    rebuild();
}

bool ContactPhoneSelector::footerEnabled() const
{
    return m_selected.has_value() || m_options.selectorModel != nullptr;
}

QWidget* ContactPhoneSelector::_buildFooter()
{
    const bool enabled = footerEnabled();
    m_footerEnabled = enabled;
    QPointer<ContactPhoneSelector> self(this);
    std::function<void()> onTap;
    if (enabled)
        onTap = [self] {
            if (self) self->confirm();
        };
    QWidget* button = Button::solidWithText(std::move(onTap), "Continue");
    button->setObjectName("continueButton");
    button->setFixedWidth(kWidth - 2 * 16); // fills the box's inner width
    return button;
}

void ContactPhoneSelector::close()
{
    TKD::UiContext& ctx = m_ctx;
    Callback callback = m_callback;
    OverlayLayer::removeWidget(ctx, this);
    if (callback) callback(std::nullopt);
}

void ContactPhoneSelector::confirm()
{
    TKD::UiContext& ctx = m_ctx;
    const std::optional<QString> chosen = m_options.selectorModel ? std::nullopt : m_selected;
    QPointer<ContactPhoneSelector> self(this);
    if (m_callback) m_callback(chosen);
    if (self) OverlayLayer::removeWidget(ctx, self);
}

} // namespace Tallik::Widgets
