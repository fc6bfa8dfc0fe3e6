/*
 * Builds a contact card that starts with a spinner and fills in once its contact is found. The
 * constructor sets up the click, joins the persona's contacts list and looks the contact up; a
 * contact that is found goes to setContact(), which makes the photo and asks for layout and
 * repaint. Later changes from the list arrive in onContactChanged() and pass through rebuild().
 * The contact file route is asynchronous, so its callbacks carry a lifetime token and drop the
 * result once the card is gone.
 */
#include "Tallik/Chat/Messages/SharedContactWidget.h"

#include "Tallik/Chat/Elements/Spinner.h"
#include "Tallik/Chat/Messages/AttachmentFileCache.h"
#include "Tallik/Chat/Messages/AttachmentPicture.h"
#include "Tallik/Chat/Messages/MessageActions.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Utils/ContactTransfer.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Controls/PointerState.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "TallikUtils/TextUtils.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Tallik::Chat::Messages {

namespace {
constexpr double kRadius = 8;
constexpr double kNameInset = 10;

// Null without a client or a selected persona, so the result must be tested before use.
std::shared_ptr<TKD::Zaz::ZazContactsList> personaContacts(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    return persona ? persona->contactsList() : nullptr;
}
} // namespace

SharedContactWidget::SharedContactWidget(TKD::UiContext& ctx, Fields fields)
    : m_ctx(ctx),
      m_fields(std::move(fields)),
      m_pointer(m_fields.pointerState ? m_fields.pointerState : std::make_shared<Widgets::PointerState>())
{
    Elements::Interaction act;
    act.cursor = Qt::PointingHandCursor;
    act.pointerState = m_pointer;
    TKD::Lifetime::Token alive = m_lifetime.token();
    act.onClick = [this, alive] {
        // The token is tested before any member is read: a click that arrives after the card was
        // destroyed does nothing. An onTap from the fields replaces the default click entirely.
        if (alive.expired()) return;
        if (m_fields.onTap) return m_fields.onTap();
        defaultTap();
    };
    setInteraction(std::move(act));
    // The spinner has to be added before _loadContact(): a contact found at once runs setContact()
    // inside the constructor, and makePhoto() then clears the children. Added afterwards, the
    // spinner would remain in a loaded card.
    add(std::make_unique<Elements::Spinner>(ctx, 42, 3, QColor(MsgColors::accent)));
    _loadContact();
}

SharedContactWidget::~SharedContactWidget()
{
    // The list was given a plain pointer to this card, so the card leaves it before it dies. When
    // the list went first, lock() gives null and there is nothing to leave.
    if (auto list = m_list.lock()) list->delListener(this);
}

void SharedContactWidget::_loadContact()
{
    auto list = personaContacts(m_ctx);
    if (list) {
        if (auto joined = m_list.lock(); joined && joined != list) joined->delListener(this);
        m_list = list;
        list->addListener(this);
        listensToContacts = true;
    }
    // The first source that is set decides: the contact file, then the user id, then the ready
    // contact. A card with both a file and a user id reads only the file.
    if (!m_fields.fileUrl.isEmpty()) return _loadPstnContact();
    if (m_fields.userId != 0) {
        if (list) setContact(list->needForUser(m_fields.userId));
        return;
    }
    if (m_fields.contact) setContact(m_fields.contact);
}

void SharedContactWidget::_loadPstnContact()
{
    const QString known = AttachmentFileCache::of(m_ctx).cached(m_fields.fileUrl, TKD_URL_VCARD);
    // A contact already imported from this path fills the card without waiting; otherwise the
    // fetch and import below run.
    if (!known.isEmpty())
        if (auto imported = Utils::ContactTransfer::getCachedImportedContact(m_ctx, known)) return setContact(imported);
    TKD::Lifetime::Token alive = m_lifetime.token();
    TKD::UiContext& ctx = m_ctx;
    _downloadContactFilePath([this, &ctx, alive](const QString& local) {
        if (alive.expired()) return;
        Utils::ContactTransfer::importContact(ctx, local)
            ->then([this, alive](const ContactPtr* contact, std::exception_ptr) {
                if (!alive.expired() && contact && *contact) setContact(*contact);
            });
    });
}

// The local path of the contact file (the file cache keeps it under its URL); a failed download
// is logged and gives the empty path.
void SharedContactWidget::_downloadContactFilePath(std::function<void(const QString&)> done)
{
    // The context is captured apart from the card because the download may end after the card is
    // gone. The callback touches no member and leaves the lifetime test to the function it calls.
    TKD::UiContext& ctx = m_ctx;
    AttachmentFileCache::of(m_ctx)
        .fetch(m_fields.fileUrl, 0, TKD_URL_VCARD)
        ->then([&ctx, done = std::move(done)](const QString* path, std::exception_ptr error) {
            if (path) return done(*path);
            QString reason = QStringLiteral("unknown");
            try {
                if (error) std::rethrow_exception(error);
            } catch (const std::exception& e) {
                reason = QString::fromUtf8(e.what());
            }
            ctx.log.panic(QStringLiteral("Can't download contact file with error ") + reason);
            done(QString());
        });
}

void SharedContactWidget::setContact(ContactPtr contact)
{
    // A lookup without a result changes nothing, so a loading card keeps its loading box.
    if (!contact) return;
    m_contact = std::move(contact);
    makePhoto();
    relayout();
    repaint();
}

void SharedContactWidget::makePhoto()
{
    const QString source = avatarSource();
    // An unchanged address keeps the present picture element, so a change of the name alone does
    // not replace it.
    if (m_photo && source == m_photoSource) return;
    // Drops the spinner or the old photo. m_photo points to a child it does not own, so it must be
    // reset together with the children. With an empty address no child is added and paint() falls
    // back to the initials.
    m_children.clear();
    m_photo = nullptr;
    m_photoSource = source;
    if (source.isEmpty()) return;
    const bool remote = source.startsWith(QLatin1String("https://")) || source.startsWith(QLatin1String("http://"));
    auto photo = std::make_unique<AttachmentPicture>(m_ctx, remote ? source : QString(), remote ? QString() : source,
                                                     m_fields.size.value_or(kSize), TKD_URL_PEER);
    m_photo = photo.get();
    add(std::move(photo));
}

void SharedContactWidget::onContactChanged(tkd_zaz_cnt* contact)
{
    // Only a change that carries the handle of this card's own contact counts; a card that is
    // still loading has nothing to compare and ignores it.
    if (!m_contact || !contact || contact != m_contact->handle()) return;
    m_contact->loadFullInfo();
    rebuild();
}

void SharedContactWidget::rebuild()
{
    if (m_contact) makePhoto();
    relayout();
    repaint();
}

QString SharedContactWidget::shownName() const
{
    if (!m_fields.name.isEmpty()) return m_fields.name;
    return m_contact ? m_contact->displayName() : QString();
}

QString SharedContactWidget::avatarSource() const
{
    // The card's contact file is not a picture: the photo comes from the contact itself.
    return m_contact ? m_contact->avatarUrl() : QString();
}

QString SharedContactWidget::initials() const
{
    // Taken from the contact's own display name, even where the name in the fields replaces the
    // one drawn on the card.
    const QString name = m_contact ? m_contact->displayName() : QString();
    return name.isEmpty() ? QString() : TallikUtils::TextUtils::extractInitials(name);
}

void SharedContactWidget::defaultTap() const
{
    const auto& chat = m_fields.chat;
    if (!chat || chat->isSearch() || !m_contact) return;
    if (auto& show = m_ctx.single<MessageActions>().showContactPage) show(m_contact);
}

QSizeF SharedContactWidget::layout(double width)
{
    QSizeF s = m_fields.size.value_or(kSize);
    // The card narrows to the row but keeps its height: the default 247 x 200 in a width of 180
    // becomes 180 x 200. A width of zero or less leaves the size as it is.
    if (width > 0 && s.width() > width) s.setWidth(width);
    setSize(s);
    for (auto& c : m_children) {
        const QSizeF own = c->layout(s.width());
        // The photo starts at the card's corner; another child, the spinner, is centred. A 40 x 40
        // child in a 247 x 200 card goes to (103.5, 80).
        c->setPos(m_photo == c.get() ? QPointF()
                                     : QPointF((s.width() - own.width()) / 2, (s.height() - own.height()) / 2));
    }
    return s;
}

void SharedContactWidget::paint(QPainter& painter) const
{
    const QRectF bounds(QPointF(), size());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Children are painted only while loading. Once there is a contact, the photo child serves as
    // the source of the image, which is drawn below with the card's rounded corners.
    if (!m_contact) {
        QPainterPath path;
        path.addRoundedRect(bounds, kRadius, kRadius);
        painter.fillPath(path, QColor(kLoadingGround));
        painter.restore();
        paintChildren(painter);
        return;
    }
    Widgets::Avatar2Style style;
    style.borderRadius = kRadius;
    if (m_photo) m_photo->load();
    // Until the photo has an image to show, the default avatar with the initials stands in for it.
    const QImage* photo = m_photo && !m_photo->shown().isNull() ? &m_photo->shown() : nullptr;
    if (photo) {
        Widgets::Avatar2::paintPicture(painter, QPointF(), *photo, true, true, bounds.height(), bounds.width(), style);
    } else {
        TKD::TkdAvatarInfo info;
        info.initials = initials();
        info.isTallik = true;
        // The remainder stays below the number of default pictures, and the same user id gives the
        // same picture each time.
        info.defaultIndex = int(m_contact->userId() % Widgets::UserAvatar::kDefaultPictures);
        Widgets::Avatar2::paintDefault(m_ctx, painter, QPointF(), info, bounds.height(), bounds.width(), style);
    }
    // The name on one line over the bottom, fading out where it does not fit.
    const QFont font = Widgets::KitFont::semibold(16);
    const QFontMetricsF fm(font);
    // In a 247 x 200 card with a font height of 20, the line starts at (10, 170) and is 227 wide,
    // which leaves 10 px free below and at both sides.
    const QRectF line(kNameInset, bounds.height() - kNameInset - fm.height(), bounds.width() - 2 * kNameInset,
                      fm.height());
    const QString name = shownName();
    painter.setFont(font);
    if (fm.horizontalAdvance(name) > line.width()) {
        // The gradient spans the line, not the text: on a line of 227 px the name stays white for
        // about 193 px and is fully transparent at the end.
        QLinearGradient fade(line.topLeft(), line.topRight());
        fade.setColorAt(0, Qt::white);
        fade.setColorAt(0.85, Qt::white);
        fade.setColorAt(1, QColor::fromRgba(Widgets::KitColors::withAlpha(Widgets::KitColors::white, 0)));
        painter.setPen(QPen(QBrush(fade), 1));
    } else {
        painter.setPen(Qt::white);
    }
    painter.setClipRect(line, Qt::IntersectClip);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    painter.restore();
}

} // namespace Tallik::Chat::Messages
