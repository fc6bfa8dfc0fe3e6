/*
 * Builds the form for editing a profile and gathers its fields into a model for the host to save.
 * The text controllers and the phone and social rows are filled from the model on first build and
 * then hold the edits, so widgets can be rebuilt without losing typing. Changes to the row lists
 * go through update() to the host's page, while refreshInPlace() adjusts the existing widgets to
 * match the lists. Callbacks that may run late hold a weak token from alive() and do nothing once
 * it has expired.
 */
#include "Tallik/Contacts/ProfileEditor.h"

#include "TKD/UiContext.h"
#include "Tallik/Contacts/ContactUtils.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Contacts/ProfileEditorHost.h"
#include "Tallik/Utils/SocialMediaPopup.h"
#include "Tallik/Utils/ViewPage.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/Avatar.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "Tallik/Widgets/CardLayoutWidget.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFieldSheet.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "TallikUtils/CommonUtils.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <set>

namespace Tallik::Contacts {

using namespace Widgets;
using TKD::Zaz::ZazPhoneNumberInfo;
using TKD::Zaz::ZazSocialIdInfo;

// addSocialMedia() offers the entries of this list that have no row yet.
const QStringList ProfileEditor::kSocialProtocols = {"facebook", "instagram", "linkedin", "twitter"};

namespace {

// The kit's face at a pixel size.
QFont pixelFont(int px, QFont::Weight weight = QFont::Normal)
{
    return KitFont::of(weight, px);
}

// The avatar of the editor: the picked picture (cropped to fill, focus halfway between the centre
// and the top), the avatar URL's picture (the kit's avatar, no border), or the light grey
// placeholder with the white picture icon; corners rounded by 16.
class AvatarBox : public QWidget {
public:
    enum class Kind { file, url, placeholder };

    AvatarBox(TKD::UiContext& ctx, Kind kind, const QString& source, QSize size) : m_kind(kind), m_source(source)
    {
        setObjectName(kind == Kind::file ? "avatarFile" : kind == Kind::url ? "avatarUrl" : "avatarPlaceholder");
        setFixedSize(size);
        if (kind == Kind::file) {
            QImageReader reader(source);
            // Applies the orientation stored in the picture file, so a photo taken sideways is
            // shown upright.
            reader.setAutoTransform(true);
            // A file that cannot be read leaves a null image, and paintEvent then fills the box
            // with grey.
            m_image = reader.read();
        } else if (kind == Kind::url) {
            AvatarOptions options;
            options.noBorder = true;
            options.borderRadius = ProfileEditor::kAvatarRadius;
            options.url = source;
            auto* picture = new Avatar(ctx, size.height(), size.width(), options, this);
            picture->setObjectName("avatarPicture");
            picture->move(0, 0);
        } else {
            // Half the smaller side, centred above a 30-pixel inset at the bottom.
            const int side = std::min(size.width(), size.height()) / 2;
            auto* icon =
                new AssetIcon(ctx, "assets/img/image_placeholder.svg", QSize(side, side), std::nullopt, {}, this);
            icon->setObjectName("avatarPlaceholderIcon");
            icon->move((size.width() - side) / 2, (size.height() - 30 - side) / 2);
        }
    }

    Kind kind() const { return m_kind; }
    const QString& source() const { return m_source; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), ProfileEditor::kAvatarRadius, ProfileEditor::kAvatarRadius);
        p.setClipPath(clip);
        if (m_kind == Kind::file && !m_image.isNull()) {
            // Scaled until both sides cover the box, so one side may overflow. A 400 x 600 picture
            // in a 200 x 200 box becomes 200 x 300; y is then 100 / 4 = 25, where plain centring
            // would give 50.
            const QImage scaled = m_image.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // Horizontally centred; vertically a quarter of the overflow off the top.
            const int x = (scaled.width() - width()) / 2;
            const int y = (scaled.height() - height()) / 4;
            p.drawImage(QPoint(0, 0), scaled, QRect(x, y, width(), height()));
            return;
        }
        // The kit's avatar draws the picture of an address itself.
        if (m_kind != Kind::url) p.fillRect(rect(), QColor::fromRgba(KitColors::lineGrey));
    }

private:
    Kind m_kind;
    QString m_source;
    QImage m_image;
};

// A wrapping label of the 450-wide column, given the height of all its lines (the scroll area
// would lay it out as one line).
QLabel* columnText(const QString& name, const QString& text, int px, QRgb colour)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFont(pixelFont(px));
    label->setStyleSheet("color: " + KitColors::css(colour));
    // Measured last, because the height depends on the word wrap and the font set above.
    label->setMinimumHeight(label->heightForWidth(CardLayoutWidget::kColumnWidth));
    return label;
}

// The kit's round apply button: the accent check; without an action grey and inert.
// The kit's round apply button (a white check on an accent disc, the disc faded while there is no
// action), kept a button so that it takes the keyboard and reports its enabled state.
class RoundApply : public QToolButton {
public:
    RoundApply(TKD::UiContext& ctx, QWidget* parent)
        : QToolButton(parent),
          m_check(TintedIcon::centred(ctx, "assets/img/check.svg", QColor(Qt::white), {20, 20}))
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor disc = QColor::fromRgba(KitColors::accent);
        // Only the disc fades, an opaque accent going to an alpha of 0.2; the check is drawn at
        // full strength either way.
        if (!isEnabled()) disc.setAlphaF(disc.alphaF() * kDisabledOpacity);
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        p.drawEllipse(QRectF(rect()));
        if (m_check) m_check(p, QRectF(rect()));
    }

private:
    static constexpr qreal kDisabledOpacity = 0.2;
    std::function<void(QPainter&, const QRectF&)> m_check;
};

QAbstractButton* roundApply(TKD::UiContext& ctx, std::function<void()> action, QWidget* parent)
{
    auto* b = new RoundApply(ctx, parent);
    b->setObjectName("roundApply");
    b->setFixedSize(Button::kRoundSize, Button::kRoundSize);
    // An empty action is how a caller asks for the inert button. The state is fixed here, so a
    // change needs a new button.
    b->setEnabled(static_cast<bool>(action));
    if (action) {
        b->setCursor(Qt::PointingHandCursor);
        QObject::connect(b, &QToolButton::clicked, b, [action = std::move(action)] { action(); });
    }
    return b;
}

// A holder of rows in the section column: no margins, no spacing of its own.
QWidget* rowsBox(const QString& name)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    return box;
}

// Takes w out of its holder now and lets it go after the event (its own click may be the sender).
void dropRow(QWidget* w)
{
    // The widget may already have been destroyed with its holder, in which case the tracked
    // pointer arrives as null.
    if (!w) return;
    if (QWidget* holder = w->parentWidget(); holder && holder->layout()) holder->layout()->removeWidget(w);
    // Deletion waits for the event loop, so without this the row would stay visible until then.
    w->hide();
    w->deleteLater();
}

// Brings the rows shown in box to rows, in their order: the widget of a row that stays is kept
// (taken out and put back in place), a gone row's widget is dropped, a new row gets one from make.
template <class Row, class Key, class KeyOf, class Make>
void syncRows(QWidget* box, std::vector<std::pair<Key, QPointer<QWidget>>>& shown, std::vector<Row>& rows, KeyOf keyOf,
              Make make)
{
    // The box must come from rowsBox(), which gives it a vertical layout; the cast does not check.
    auto* v = static_cast<QVBoxLayout*>(box->layout());
    // With widgets shown for keys 1, 2, 3 and rows 1, 3, 4, the widgets of 1 and 3 are kept, that
    // of 2 is dropped and 4 gets a new one. Keys must be unique among the rows, or two rows would
    // be given the same widget.
    std::vector<std::pair<Key, QPointer<QWidget>>> kept;
    for (auto& [key, w] : shown) {
        const Key k = key;
        const bool stays = std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return keyOf(r) == k; });
        if (stays && w) {
            // Taken out even when its position is unchanged, so that adding the widgets again in
            // row order below yields the right sequence.
            v->removeWidget(w);
            kept.emplace_back(key, w);
        } else {
            dropRow(w);
        }
    }
    shown.clear();
    for (Row& row : rows) {
        const Key k = keyOf(row);
        auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& e) { return e.first == k; });
        QWidget* w = it != kept.end() ? it->second.data() : make(row);
        v->addWidget(w);
        // A box already on screen needs its new child shown; one not yet shown brings its children
        // along later.
        if (box->isVisible()) w->show();
        shown.emplace_back(k, w);
    }
}

// A left-aligned link in the accent colour.
QPushButton* link(const QString& name, const QString& text, std::function<void()> action)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setFont(pixelFont(16));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QString("QPushButton { color: %1; border: none; font-size: 16px; text-align: left;"
                             " padding: 0; }")
                         .arg(KitColors::css(KitColors::accent)));
    // Keeps the button no wider than its text, so a click beside the link does not trigger it.
    b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

} // namespace

ProfileEditor::ProfileEditor(TKD::UiContext& ctx, ProfileEditorHost& host) : m_ctx(ctx), m_host(host) {}

ProfileEditor::~ProfileEditor() = default;

void ProfileEditor::update()
{
    // Without a page there is nothing on screen to refresh. The edits are already stored in the
    // members by then.
    if (auto page = m_host.editorPage()) page->update();
}

QWidget* ProfileEditor::createWidget(QWidget* parent)
{
    CardLayoutWidget::Config config;
    config.deferPointer = contentCards;
    config.avatarBuilder = [this](double w, double h) { return buildAvatar(w, h); };
    config.infoBuilder = [this](double animation) { return buildInfo(animation); };
    config.page = m_host.editorPage();
    config.initialScrollOffset = scrollOffset;
    config.onScroll = [weak = alive(), this](double offset) {
        // Remembered outside the card, so the next card built starts where this one was scrolled
        // to.
        if (!weak.expired()) scrollOffset = offset;
    };
    auto* card = new CardLayoutWidget(std::move(config), parent);
    card->setObjectName("profileEditor");
    // refreshInPlace() casts this back to CardLayoutWidget without a check, so nothing else may be
    // stored here.
    m_card = card;
    return card;
}

QWidget* ProfileEditor::rightButton(QWidget* parent)
{
    // Stays empty while the name is invalid, which makes the button inert. The button does not
    // follow m_nameValid by itself: whoever changes that flag must also have the page update its
    // title.
    std::function<void()> action;
    if (m_nameValid)
        action = [weak = alive(), this] {
            if (!weak.expired()) onSaveProfile();
        };
    return roundApply(m_ctx, std::move(action), parent);
}

void ProfileEditor::onPageDispose()
{
    // Once reset, these make collect() fall back to the model's values and the next build read the
    // model afresh, so edits not yet saved are gone.
    m_name.reset();
    m_bio.reset();
    m_email.reset();
    m_phones.reset();
    m_socials.reset();
}

QWidget* ProfileEditor::sectionTitle(const QString& text)
{
    auto* title = new QLabel(text);
    title->setObjectName("sectionTitle");
    title->setFont(pixelFont(16, QFont::DemiBold));
    title->setStyleSheet("color: " + KitColors::css(KitColors::darkText));
    return title;
}

QWidget* ProfileEditor::buildInfo(double animation)
{
    auto* info = new QWidget;
    info->setObjectName("profileInfo");
    auto* column = new QVBoxLayout(info);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto add = [column](QWidget* w) { column->addWidget(w); };
    auto gap = [column](int px) { column->addSpacing(px); };
    auto titled = [&](const QString& title) {
        add(sectionTitle(title));
        gap(8);
    };

    // Space above the first section that shrinks as the animation runs: 16 pixels at 0, 12 at
    // 0.25, none at 1.
    if (animation < 1) gap(static_cast<int>(16 * (1 - animation)));
    if (sections & sectionName) {
        titled("Name");
        add(m_host.buildNameEditor(*this));
        if (strictNameCheck) {
            auto* box = new QWidget;
            box->setObjectName("invalidNameBox");
            auto* boxColumn = new QVBoxLayout(box);
            boxColumn->setContentsMargins(0, 0, 0, 0);
            m_invalidNameBox = box;
            add(box);
            // Has to follow the name editor, whose building works out m_nameValid; this reads it
            // to decide whether the new box starts with the message.
            showNameRule();
        }
        gap(kSectionGap);
    }
    // The place of this section depends on the phone section: without one it comes before the
    // email, with one it follows the social rows. The two conditions exclude each other, so it is
    // built at most once.
    auto bioSection = [&] {
        titled("Add some info");
        add(buildBIOEditor());
        gap(kSectionGap);
    };
    if ((sections & sectionBio) && !(sections & sectionPhone)) bioSection();
    if (sections & sectionEmail) {
        titled("Email");
        add(buildEmailEditor());
        gap(kSectionGap);
    }
    if (sections & sectionSearch) {
        add(buildAppearsInSearchResults());
        gap(kSectionGap);
    }
    if (sections & sectionPhone) {
        titled("Phone number");
        QWidget* rows = rowsBox("phoneRowsBox");
        // This call also fills m_phones on the first build, so it must come before the loop that
        // reads ids from it. Widgets and rows have the same order and count.
        const std::vector<QWidget*> made = buildPhoneNumberEditors();
        m_phoneWidgets.clear();
        for (size_t i = 0; i < made.size(); ++i) {
            rows->layout()->addWidget(made[i]);
            // The pairs recorded here are what syncPhoneRows() later compares with the list to see
            // which rows came or went.
            m_phoneWidgets.emplace_back((*m_phones)[i].id, made[i]);
        }
        m_phoneRows = rows;
        add(rows);
        add(link("addPhone", "+ Add phone number", [weak = alive(), this] {
            if (!weak.expired()) addPhoneNumber();
        }));
        gap(kSectionGap);
    }
    if (sections & sectionSocial) {
        titled("Social media");
        QWidget* rows = rowsBox("socialRowsBox");
        const std::vector<QWidget*> made = buildSocialEditors();
        m_socialWidgets.clear();
        for (size_t i = 0; i < made.size(); ++i) {
            rows->layout()->addWidget(made[i]);
            // A social row carries no id of its own, so its controller's address serves as the
            // key. That address stays the same when the vector moves its rows.
            m_socialWidgets.emplace_back((*m_socials)[i].controller.get(), made[i]);
        }
        m_socialRows = rows;
        add(rows);
        // The link's place: it shows while there are fewer rows than the most.
        m_socialLinkSlot = rowsBox("addSocialSlot");
        // The old link belonged to an earlier slot. Cleared first, as syncSocialLink() adds a link
        // only when it knows of none.
        m_socialLink = nullptr;
        add(m_socialLinkSlot);
        syncSocialLink();
        gap(kSectionGap);
    }
    if ((sections & sectionBio) && (sections & sectionPhone)) bioSection();
    if (sections & sectionContentCards) {
        for (QWidget* w : m_host.buildUGCEditor()) add(w);
        gap(kSectionGap);
    }
    const QString deleteText = m_host.deleteText();
    // An empty text from the host means this profile has no delete button.
    if (!deleteText.isEmpty()) {
        auto* button = new QPushButton(deleteText);
        button->setFont(pixelFont(16));
        button->setObjectName("delete");
        button->setFixedHeight(kDeleteHeight);
        button->setCursor(Qt::PointingHandCursor);
        button->setFlat(true);
        button->setStyleSheet(QString("QPushButton { color: %1; background: transparent; border: none;"
                                      " font-size: 16px; }")
                                  .arg(KitColors::css(KitColors::grey)));
        QObject::connect(button, &QPushButton::clicked, button, [weak = alive(), this] {
            if (!weak.expired()) m_host.onDelete();
        });
        add(button);
        gap(kSectionGap);
    }
    return info;
}

QWidget* ProfileEditor::buildAvatar(double width, double height)
{
    const QSize size(static_cast<int>(width), static_cast<int>(height));
    // Noted for refreshInPlace(), which has the avatar rebuilt only when the source differs from
    // this.
    m_avatarShown = avatarShown();
    // A newly picked file wins over the model's address, and the placeholder comes last.
    // avatarShown() must decide in the same order, or changes would be missed or seen where there
    // are none.
    AvatarBox* avatar = avatarFile                   ? new AvatarBox(m_ctx, AvatarBox::Kind::file, *avatarFile, size)
                        : !model.avatarUrl.isEmpty() ? new AvatarBox(m_ctx, AvatarBox::Kind::url, model.avatarUrl, size)
                                                     : new AvatarBox(m_ctx, AvatarBox::Kind::placeholder, {}, size);
    return CardLayoutWidget::avatarWithSelector(m_ctx, avatar, [weak = alive(), this](const QString& file) {
        if (!weak.expired()) setAvatarFile(file);
    });
}

QString ProfileEditor::avatarShown() const
{
    // The prefixes keep a path and an address with the same text apart; an empty result stands for
    // the placeholder.
    if (avatarFile) return "file:" + *avatarFile;
    return model.avatarUrl.isEmpty() ? QString() : "url:" + model.avatarUrl;
}

bool ProfileEditor::refreshInPlace()
{
    auto* card = static_cast<CardLayoutWidget*>(m_card.data());
    // False tells the caller that no card exists to adjust. True means that the avatar, the name
    // rule and the rows now match the stored edits.
    if (!card) return false;
    if (avatarShown() != m_avatarShown) card->rebuildAvatar();
    if (m_name) {
        // A name set by the page (a verified name picked from its menu) shows in the field.
        if (m_nameField && m_nameField->text() != m_name->text()) m_nameField->setText(m_name->text());
        // Checked again here because setText does not emit textEdited, so the handler in
        // buildLineEditor() has not seen a name set by the page.
        const bool valid = isValidName(m_name->text());
        if (valid != m_nameValid) {
            m_nameValid = valid;
            showNameRule();
            // Runs on a later turn, when the editor or its page may have gone, hence both checks.
            m_ctx.scheduler().after(0, [weak = alive(), this] {
                if (weak.expired()) return;
                if (auto page = m_host.editorPage()) page->updateTitle();
            });
        }
    }
    // The rows come before the link, although the link depends only on the number of stored rows
    // and not on their widgets.
    syncPhoneRows();
    syncSocialRows();
    syncSocialLink();
    return true;
}

void ProfileEditor::syncPhoneRows()
{
    // Does nothing until the phone section has been built. Later calls leave the widgets of
    // surviving rows alone, with their text, cursor and focus.
    if (!m_phoneRows || !m_phones) return;
    syncRows(
        m_phoneRows.data(), m_phoneWidgets, *m_phones, [](const Utils::PhoneNumberEdit& r) { return r.id; },
        [this](Utils::PhoneNumberEdit& row) {
            std::vector<QWidget*> made;
            buildPhoneNumberEditor(made, row);
            // buildPhoneNumberEditor() appends exactly one widget per call, so front() is valid.
            return made.front();
        });
}

void ProfileEditor::syncSocialRows()
{
    if (!m_socialRows || !m_socials) return;
    syncRows(
        m_socialRows.data(), m_socialWidgets, *m_socials,
        [](const Utils::SocialIdEdit& r) { return static_cast<const TextController*>(r.controller.get()); },
        [this](Utils::SocialIdEdit& row) {
            std::vector<QWidget*> made;
            buildSocialEditor(made, row);
            // As with the phone rows, the builder appends one widget for the row it is given.
            return made.front();
        });
}

QWidget* ProfileEditor::socialLink()
{
    return link("addSocial", "+ Add social media", [weak = alive(), this] {
        if (!weak.expired()) addSocialMedia();
    });
}

void ProfileEditor::syncSocialLink()
{
    if (!m_socialLinkSlot || !m_socials) return;
    // With a maximum of 4, adding the fourth row takes the link away and deleting one brings it
    // back.
    const bool wanted = int(m_socials->size()) < maxSocialRows;
    if (wanted && !m_socialLink) {
        m_socialLink = socialLink();
        m_socialLinkSlot->layout()->addWidget(m_socialLink);
        if (m_socialLinkSlot->isVisible()) m_socialLink->show();
    } else if (!wanted && m_socialLink) {
        dropRow(m_socialLink);
        // dropRow() only schedules the deletion. Clearing the pointer now lets the next call see
        // that the link is gone.
        m_socialLink = nullptr;
    }
}

void ProfileEditor::setAvatarFile(const QString& file)
{
    // Only the path is kept here; the upload waits for onSaveProfile().
    avatarFile = file;
    update();
}

void ProfileEditor::showNameRule()
{
    // The box exists only with strictNameCheck, so with the looser rule an invalid name shows no
    // message and just disables the save button.
    if (!m_invalidNameBox) return;
    // The label itself tells whether the message is up, so repeated calls neither add a second one
    // nor fail when there is none to remove.
    auto* shown = m_invalidNameBox->findChild<QLabel*>("invalidName");
    if (m_nameValid) {
        delete shown;
        m_invalidNameBox->layout()->setContentsMargins(0, 0, 0, 0);
    } else if (!shown) {
        // The top margin comes and goes with the message, so that an empty box takes up no height.
        m_invalidNameBox->layout()->setContentsMargins(0, 6, 0, 0);
        m_invalidNameBox->layout()->addWidget(columnText("invalidName", buildInvalidNameMessage(), 14, KitColors::red));
    }
}

bool ProfileEditor::isValidName(const QString& text) const
{
    // Without the strict check one character that is not white space is enough: "A" passes, an
    // empty field or three spaces do not.
    return strictNameCheck ? TallikUtils::CommonUtils::isValidName(text) : !text.trimmed().isEmpty();
}

QString ProfileEditor::buildInvalidNameMessage()
{
    return "Please enter a valid name (must contain at least one alpha character)";
}

QWidget* ProfileEditor::buildNameEditor()
{
    // Created from the model once. A later build finds the controller and binds the new field to
    // it, so the typed name survives.
    if (!m_name) m_name = std::make_shared<TextController>(model.name);
    const bool valid = isValidName(m_name->text());
    if (valid != m_nameValid) {
        m_nameValid = valid;
        // The title bar is built before the body: its Save button follows on the next turn.
        m_ctx.scheduler().after(0, [weak = alive(), this] {
            if (weak.expired()) return;
            if (auto page = m_host.editorPage()) page->updateTitle();
        });
    }
    return buildLineEditor(m_name, "Name", true);
}

QWidget* ProfileEditor::buildEmailEditor()
{
    if (!m_email) m_email = std::make_shared<TextController>(model.email);
    // The empty hint also makes buildLineEditor() name this field emailField.
    return buildLineEditor(m_email, {});
}

QWidget* ProfileEditor::buildBIOEditor()
{
    if (!m_bio) m_bio = std::make_shared<TextController>(model.bio);
    auto* field = new QPlainTextEdit;
    field->setObjectName("bioField");
    field->setPlaceholderText("Add some info");
    field->setFont(pixelFont(16));
    field->setStyleSheet(KitFieldSheet::of("QPlainTextEdit", {.padding = "6px 8px", .bodySize = true}));
    const QFontMetrics fm(pixelFont(16));
    // With a line spacing of 19 and 3 lines this is 19 * 3 + 24 = 81 pixels.
    field->setFixedHeight(fm.lineSpacing() * bioLines + 24);
    m_bio->bind(field, kMaxLength);
    return field;
}

QWidget* ProfileEditor::buildLineEditor(const std::shared_ptr<TextController>& controller, const QString& hint,
                                        bool nameField)
{
    QLineEdit* field = Contacts::ContactUtils::outlinedField(hint);
    field->setObjectName(nameField ? "nameField" : hint.isEmpty() ? "emailField" : "lineField");
    controller->bind(field);
    if (nameField) {
        m_nameField = field;
        // textEdited fires for typing but not for setText, so a name put in by refreshInPlace()
        // does not reach the host as a user's change. The check uses the text handed in and so
        // does not depend on the controller having taken it first.
        QObject::connect(field, &QLineEdit::textEdited, field, [weak = alive(), this](const QString& text) {
            if (weak.expired()) return;
            const bool valid = isValidName(text);
            // In place: a rebuild would take the field, and the focus, from under the typing.
            if (valid != m_nameValid) {
                m_nameValid = valid;
                showNameRule();
                if (auto page = m_host.editorPage()) page->updateTitle();
            }
            // Called for each edit, also when the validity stays the same, and after the message
            // and title have been brought up to date.
            m_host.handleNameChanged();
        });
    }
    return field;
}

std::vector<QWidget*> ProfileEditor::buildPhoneNumberEditors()
{
    // An unset list is not the same as an empty one: after the user deletes all rows the list
    // stays empty, and a rebuild does not bring the model's numbers back.
    if (!m_phones) {
        m_phones.emplace();
        for (const ZazPhoneNumberInfo& number : model.phoneNumbers)
            m_phones->emplace_back(++m_phoneEditorSerial, number);
    }
    std::vector<QWidget*> out;
    for (Utils::PhoneNumberEdit& row : *m_phones) buildPhoneNumberEditor(out, row);
    return out;
}

void ProfileEditor::buildPhoneNumberEditor(std::vector<QWidget*>& out, Utils::PhoneNumberEdit& row)
{
    auto* box = new QWidget;
    box->setObjectName("phone_" + QString::number(row.id));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(4);
    // The callbacks keep the id and not the row, because adding or erasing rows can move them in
    // the vector and leave a reference dangling.
    const int id = row.id;
    QPushButton* kind = link("phoneKind", Utils::PhoneNumberEdit::typeLabel(row.type), [weak = alive(), this, id] {
        if (!weak.expired()) showPhoneTypeMenu(id);
    });
    // link() writes the accent colour into its style sheet; swapping that text turns the link dark
    // and keeps the rest of the style.
    kind->setStyleSheet(kind->styleSheet().replace(KitColors::css(KitColors::accent),
                                                   KitColors::css(KitColors::darkText)));
    // The label, then the chevron.
    kind->setLayoutDirection(Qt::RightToLeft);
    kind->setIcon(QIcon(Style::AssetStore::of(m_ctx).pixmap("assets/img/chevron-down.svg", {16, 16},
                                                            QColor::fromRgba(KitColors::darkText),
                                                            qApp->devicePixelRatio())));
    kind->setIconSize({16, 16});
    // Kept so that showPhoneTypeMenu() can place its menu under this button and setPhoneType() can
    // change its text.
    row.kindLabel = kind;
    // The button's own right-to-left direction would mirror a plain left alignment to the right;
    // AlignAbsolute prevents that.
    column->addWidget(kind, 0, Qt::AlignLeft | Qt::AlignAbsolute);
    column->addWidget(Contacts::ContactUtils::buildAttrEditor(m_ctx, row.controller, "Input phone number",
                                                              [weak = alive(), this, id] {
                                                                  if (!weak.expired()) delPhoneNumber(id);
                                                              }));
    out.push_back(box);
}

void ProfileEditor::showPhoneTypeMenu(int rowId)
{
    if (!m_phones) return;
    auto it = std::find_if(m_phones->begin(), m_phones->end(),
                           [rowId](const Utils::PhoneNumberEdit& r) { return r.id == rowId; });
    // The row may have been deleted since the button was made, so an unknown id opens no menu.
    if (it == m_phones->end()) return;
    // The kit's menu closes itself before it runs the chosen item.
    std::vector<CMItem> items;
    // Each item carries the row's id and looks the row up again when chosen. The last argument
    // marks the type the row has now.
    for (uint32_t kind : ZazPhoneNumberInfo::allTypes())
        items.emplace_back(
            Utils::PhoneNumberEdit::typeLabel(kind),
            [weak = alive(), this, rowId, kind] {
                if (!weak.expired()) setPhoneType(rowId, kind);
            },
            QString(), MIState::enabled, MIStyle::normal, std::vector<MIDecoration>{}, kind == it->type);
    auto* menu = new ContextMenu(m_ctx, std::move(items));
    menu->setObjectName("phoneTypeMenu");
    OverlayLayer::showUnder(m_ctx, it->kindLabel.data(), menu);
}

void ProfileEditor::setPhoneType(int rowId, uint32_t type)
{
    if (!m_phones) return;
    for (Utils::PhoneNumberEdit& row : *m_phones)
        if (row.id == rowId) {
            // Stored first, so collect() saves the new type whether or not the label can be
            // changed in place.
            row.type = type;
            // Only the row's kind label changes: the fields keep their text, cursor and focus.
            if (auto* label = qobject_cast<QPushButton*>(row.kindLabel.data())) {
                label->setText(Utils::PhoneNumberEdit::typeLabel(type));
                return;
            }
            break;
        }
    update();
}

void ProfileEditor::addPhoneNumber()
{
    // Counting only upwards means that the id of a deleted row is not given out again, so a widget
    // or callback of the old row cannot match a new one.
    ++m_phoneEditorSerial;
    if (m_phones) m_phones->emplace_back(m_phoneEditorSerial, ZazPhoneNumberInfo::createNew());
    update();
}

void ProfileEditor::delPhoneNumber(int rowId)
{
    if (m_phones) {
        auto it = std::find_if(m_phones->begin(), m_phones->end(),
                               [rowId](const Utils::PhoneNumberEdit& r) { return r.id == rowId; });
        // Erased before update(), so the sync finds the key missing and drops the widget. The
        // click comes from inside that widget, which is why dropRow() defers its deletion.
        if (it != m_phones->end()) m_phones->erase(it);
    }
    update();
}

std::vector<QWidget*> ProfileEditor::buildSocialEditors()
{
    // Filled from the model once, like the phone rows, so removed accounts stay removed across
    // rebuilds.
    if (!m_socials) {
        m_socials.emplace();
        for (const ZazSocialIdInfo& social : model.socialIds) m_socials->emplace_back(social);
    }
    std::vector<QWidget*> out;
    for (Utils::SocialIdEdit& row : *m_socials) buildSocialEditor(out, row);
    return out;
}

void ProfileEditor::buildSocialEditor(std::vector<QWidget*>& out, Utils::SocialIdEdit& row)
{
    // Copied for the callback, which may run after the vector has moved or erased this row. The
    // protocol is also what removeSocialMedia() finds the row by.
    const QString protocol = row.info.protocol;
    // Beside a phone section the field may take any width; otherwise it is limited to
    // kSocialFieldWidth.
    out.push_back(Contacts::ContactUtils::buildSocialMediaEditor(m_ctx, row.info, row.controller,
                                                                 (sections & sectionPhone)
                                                                     ? std::numeric_limits<double>::infinity()
                                                                     : double(Contacts::ContactUtils::kSocialFieldWidth),
                                                                 [weak = alive(), this, protocol] {
                                                                     if (!weak.expired()) removeSocialMedia(protocol);
                                                                 }));
}

void ProfileEditor::removeSocialMedia(const QString& protocol)
{
    if (m_socials) {
        // Removes the first row with this protocol and leaves the others; an unknown protocol
        // changes nothing.
        auto it = std::find_if(m_socials->begin(), m_socials->end(),
                               [&](const Utils::SocialIdEdit& r) { return r.info.protocol == protocol; });
        if (it != m_socials->end()) m_socials->erase(it);
    }
    update();
}

void ProfileEditor::addSocialMedia()
{
    // Starts with all known protocols and strikes out those in use: with a row for instagram, the
    // popup gets facebook, linkedin and twitter.
    std::set<QString> missing(kSocialProtocols.begin(), kSocialProtocols.end());
    if (m_socials)
        for (const Utils::SocialIdEdit& row : *m_socials) missing.erase(row.info.protocol);
    Utils::SocialMediaPopup::show(
        m_ctx,
        [weak = alive(), this](const QStringList& selection) {
            if (!weak.expired()) addSocialRows(selection);
        },
        missing);
}

void ProfileEditor::addSocialRows(const QStringList& protocols)
{
    if (!m_socials) m_socials.emplace();
    for (const QString& protocol : protocols) {
        // Checked against the growing list, so a protocol that occurs twice in the selection, or
        // that gained a row while the popup was open, still ends up with a single row.
        const bool present = std::any_of(m_socials->begin(), m_socials->end(),
                                         [&](const Utils::SocialIdEdit& r) { return r.info.protocol == protocol; });
        if (!present) m_socials->emplace_back(ZazSocialIdInfo{2, protocol, {}, {}});
    }
    update();
}

QWidget* ProfileEditor::buildAppearsInSearchResults()
{
    auto* box = new QWidget;
    box->setObjectName("searchSwitch");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QWidget* row = TallikSwitch::buildWithInfo(
        "Appear in search results",
        [weak = alive(), this](bool value) {
            if (weak.expired()) return;
            // Stored before the switch is touched, so the choice is kept even when there is no
            // switch to move and the page is updated instead.
            appearInSearch = value;
            // Nothing else shows the choice: the switch slides in place and the fields stay.
            if (m_searchSwitch)
                m_searchSwitch->setValue(value);
            else
                update();
        },
        appearInSearch.value_or(false));
    // The kit's switch has no meta-object of its own: found by name, then cast.
    m_searchSwitch = dynamic_cast<TallikSwitch*>(row->findChild<QWidget*>("switch"));
    column->addWidget(row);
    const QString hint = m_host.appearInSearchResultHint();
    if (!hint.isEmpty()) column->addWidget(columnText("searchHint", hint, 16, KitColors::grey));
    return box;
}

void ProfileEditor::takeLoadedSearchVisibility(bool visible)
{
    model.appearInSearch = visible;
    appearInSearch.reset();
    // The switch shows the page's choice, off while there is none.
    if (m_searchSwitch) m_searchSwitch->setValue(false);
}

Utils::ProfileEditModel ProfileEditor::collect() const
{
    Utils::ProfileEditModel out;
    // A controller or list that is not set means its section was not built, or was disposed of, so
    // the model's value passes through unchanged. The avatar address is not filled in here; both
    // ways of saving add it afterwards.
    out.name = m_name ? m_name->text() : model.name;
    out.bio = m_bio ? m_bio->text() : model.bio;
    out.email = m_email ? m_email->text() : model.email;
    out.appearInSearch = appearInSearch.value_or(model.appearInSearch);
    if (m_phones) {
        for (const Utils::PhoneNumberEdit& row : *m_phones) {
            // Surrounding spaces are removed and blank rows left out: " 555 " is saved as "555",
            // and a row added but never filled is dropped.
            const QString text = row.controller->text().trimmed();
            if (!text.isEmpty()) out.phoneNumbers.push_back(row.info.apply(text, row.type));
        }
    } else {
        out.phoneNumbers = model.phoneNumbers;
    }
    if (m_socials) {
        for (const Utils::SocialIdEdit& row : *m_socials) {
            const QString& text = row.controller->text();
            // The trimmed copy serves only to skip blank rows; the text itself goes out as typed.
            if (!text.trimmed().isEmpty())
                out.socialIds.push_back(ZazSocialIdInfo{row.info.type, row.info.protocol, row.info.label, text});
        }
    } else {
        out.socialIds = model.socialIds;
    }
    return out;
}

void ProfileEditor::onSaveProfile()
{
    Utils::ProfileEditModel out = collect();
    // A picked picture must be uploaded first, as its address is only known afterwards. Without
    // one the profile keeps the address it had and is saved at once.
    if (avatarFile) return doUploadAvatarAndSaveProfile(std::move(out));
    out.avatarUrl = model.avatarUrl;
    m_host.doSaveProfile(out);
}

void ProfileEditor::doUploadAvatarAndSaveProfile(Utils::ProfileEditModel out)
{
    // Guards the dereference below; onSaveProfile() comes here only with a file.
    if (!avatarFile) return;
    // The dialog hides itself: on the address, on Cancel, and after the warning of a failed upload.
    TallikProgressDialog::showUploadProgress(m_ctx, *avatarFile, kAvatarResourceKind, "Upload photo",
                                             [weak = alive(), this, out](const std::optional<QString>& url) mutable {
                                                 // Without an address nothing is saved, not even the
                                                 // text fields, and the edits stay in the editor. The
                                                 // captured copy holds the values from when saving
                                                 // began, so it does not change with later typing.
                                                 if (weak.expired() || !url) return;
                                                 out.avatarUrl = *url;
                                                 m_host.doSaveProfile(out);
                                             });
}

} // namespace Tallik::Contacts
