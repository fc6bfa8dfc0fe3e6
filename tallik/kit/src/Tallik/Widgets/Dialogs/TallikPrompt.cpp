/*
 * Lets the user choose what a caller will hear (an automatic text, a text of their own or an audio
 * file) and listen to it. The constructor builds the sections once around m_prompt; the handlers
 * then change m_prompt or the picked file and end in rebuild(), which brings the widgets in line.
 * Where m_prompt itself changed, report() goes out first. Speech runs from onSpeak() through
 * pronounce() and a cache to playCached(), an uploaded file through onFilePlay(), and both rely on
 * one shared refresh timer to follow the player.
 */
#include "Tallik/Widgets/Dialogs/TallikPrompt.h"

#include "TKD/TkdAudioPlayer.h"
#include "TKD/UiContext.h"
#include "TKL/Ivr/TSRConvertTextToSpeech.h"
#include "Tallik/Widgets/Layout/AnimatedHeightBox.h"
#include "Tallik/Widgets/Media/AudioFilePicker.h"
#include "Tallik/Widgets/Media/AudioPlayerRow.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Controls/IconTileButton.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Text/PromptTextField.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "TallikRest/AccessToken.h"
#include "TallikUtils/CommonUtils.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

namespace Tallik::Widgets {

namespace {

constexpr const char* kAuto = "text_auto";
constexpr const char* kCustom = "text";
constexpr const char* kUrl = "url";
constexpr int kSpeakSize = 20;
constexpr int kSpeakInset = 10;
constexpr int kUrlBoxHeight = 60;
constexpr int kUrlBoxPad = 16;
constexpr int kTimelineInset = 80;
constexpr int kPickedBoxWidth = 400;

enum AudioMode { none = 0, uploaded = 1, picked = 2, choose = 3 };

QWidget* kindRow(RadioBox* radio, QWidget* label)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addWidget(radio);
    h->addWidget(label);
    h->addStretch(1);
    return row;
}

} // namespace

TallikPrompt::TallikPrompt(TKD::UiContext& ctx, OnPrompt onPromptChanged, OnFile onRecordedFile, OnFile onAudioFile,
                           int options, const TKL::Ivr::IvrPrompt& prompt, Labels labels, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_onPromptChanged(std::move(onPromptChanged)),
      m_onRecordedFile(std::move(onRecordedFile)),
      m_onAudioFile(std::move(onAudioFile)),
      m_options(options),
      m_labels(std::move(labels)),
      m_prompt(prompt.clone())
{
    m_ttsPlayerAuto = std::make_unique<TKD::TkdAudioPlayer>(ctx);
    m_ttsPlayerCustom = std::make_unique<TKD::TkdAudioPlayer>(ctx);
    m_recordAudioPlayer = std::make_unique<TKD::TkdAudioPlayer>(ctx);
    m_fileAudioPlayer = std::make_unique<TKD::TkdAudioPlayer>(ctx);
    m_filePlayer = m_fileAudioPlayer.get();

    const QString hint = m_labels.hintText.value_or(QString());
    // Without the automatic text there is no field and no section for it, which is why rebuild()
    // skips a section that has no radio and onSpeak() tests its field.
    if (m_options != kNoAutoText) m_autoField = new PromptTextField(m_prompt.textAuto, hint, true);
    m_customField = new PromptTextField(m_prompt.text, hint, false);
    m_customField->setObjectName("promptCustomText");
    m_customField->onEdited = [this](const QString& text) {
        m_prompt.text = text;
        // Typing a message chooses it: the text is what the caller will hear.
        if (m_prompt.prefer != kCustom) {
            // Only the first edit after another choice clears the host's files; later ones find
            // prefer already set and just report the new text.
            if (m_onAudioFile) m_onAudioFile(std::nullopt);
            if (m_onRecordedFile) m_onRecordedFile(std::nullopt);
            m_prompt.prefer = kCustom;
        }
        report();
        rebuild();
    };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* columnWidget = new QWidget;
    columnWidget->setFixedWidth(kColumnWidth);
    centre->addStretch(1);
    centre->addWidget(columnWidget, 0, Qt::AlignTop);
    centre->addStretch(1);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_options != kNoAutoText) messageWidget(column, kAuto);
    messageWidget(column, kCustom);
    audioMessageWidget(column);
    column->addStretch(1);
    scroll->setWidget(content);
    m_content = content;
    content->installEventFilter(this);
    setMinimumWidth(kColumnWidth);
    // Last, because rebuild() uses the audio radio and box without a null test, and
    // audioMessageWidget() has just made them.
    rebuild();
}

// The timer goes first, as its tick uses this object and the players. A speech request still
// running also holds this in its callbacks, so it is disposed, and the show made by pronounce()
// gets its hide here; without that the count would stay one too high and the window blocked.
// Finished requests have reset m_speechRequest, so nothing is hidden twice.
TallikPrompt::~TallikPrompt()
{
    stopContinuousUpdate();
    if (auto pending = m_speechRequest.lock()) {
        pending->dispose();
        TallikProgressDialog::hide(m_ctx);
    }
    m_fileAudioPlayer->close();
    m_recordAudioPlayer->close();
    m_ttsPlayerAuto->close();
    m_ttsPlayerCustom->close();
}

void TallikPrompt::checkTextKind(const QString& kind)
{
    if (kind != kAuto && kind != kCustom)
        throw std::logic_error(
            ("TallikPrompt::_messageWidget: Only for Auto or Custom types, your type is " + kind).toStdString());
}

void TallikPrompt::messageWidget(QVBoxLayout* column, const QString& kind)
{
    checkTextKind(kind);
    const bool isAuto = kind == kAuto;
    TextSection& s = isAuto ? m_auto : m_custom;
    PromptTextField* field = isAuto ? m_autoField : m_customField;
    s.radio = RadioBox::build(m_prompt.prefer == kind, [this, kind](bool) { selectTextKind(kind); });
    s.label =
        Link::span([this, kind] { selectTextKind(kind); }, KitFont::regular(16), QColor::fromRgba(KitColors::darkText),
                   isAuto ? m_labels.defaultMessageTitle : m_labels.customMessageTitle);
    column->addWidget(kindRow(s.radio, s.label));
    column->addSpacing(10);
    s.fieldBox = field;
    // Reads the player's state at each paint, so an update() from rebuild() is enough to switch
    // between play and pause. The picture is 10 px wide about the centre: in a 20 px button it
    // runs from 5 to 15.
    auto icon = [this, kind](QPainter& p, const QRectF& r) {
        const bool pause = speechPlayer(kind).state().status == TKD::TkdAudioPlayerState::playing;
        const QRectF box(r.center().x() - 5, r.center().y() - 5, 10, 10);
        TintedIcon::paint(m_ctx, p, box, pause ? "assets/img/pause.svg" : "assets/img/play.svg", QColor(Qt::white));
    };
    // A child of the field and in no layout, so it has to be placed by hand whenever the field
    // changes size; the event filter installed below does that.
    s.speak = new RoundLink(
        kSpeakSize, QColor::fromRgba(KitColors::accent), icon, [this, kind] { onSpeak(kind); }, false, field);
    field->installEventFilter(this);
    column->addWidget(new AnimatedHeightBox(field));
    column->addSpacing(30);
}

void TallikPrompt::audioMessageWidget(QVBoxLayout* column)
{
    m_audioRadio = RadioBox::build(m_prompt.prefer == kUrl, [this](bool) { selectAudioKind(); });
    m_audioLabel = Link::span([this] { selectAudioKind(); }, KitFont::regular(16),
                              QColor::fromRgba(KitColors::darkText), "Upload audio file");
    column->addWidget(kindRow(m_audioRadio, m_audioLabel));
    column->addSpacing(10);
    m_audioBox = new AnimatedHeightBox;
    column->addWidget(m_audioBox);
    column->addSpacing(30);
}

QSize TallikPrompt::sizeHint() const
{
    // Whole: where it stands in a scrolling page, the page scrolls, not this box.
    return {kColumnWidth, m_content ? m_content->sizeHint().height() : QWidget::sizeHint().height()};
}

// A layout request inside the scroll area does not reach the outside by itself, so
// updateGeometry() makes the parent layout ask sizeHint() again when the content grows or shrinks.
// Events are passed on, not consumed.
bool TallikPrompt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest) updateGeometry();
    if (event->type() == QEvent::Resize) {
        if (watched == m_autoField)
            placeSpeakButton(m_auto, m_autoField);
        else if (watched == m_customField)
            placeSpeakButton(m_custom, m_customField);
    }
    return QWidget::eventFilter(watched, event);
}

void TallikPrompt::placeSpeakButton(TextSection& section, PromptTextField* field)
{
    // Keeps the button 10 px from the right and bottom edges: in a field of 400 x 100 it sits at
    // 370, 70.
    section.speak->move(field->width() - kSpeakInset - kSpeakSize, field->height() - kSpeakInset - kSpeakSize);
    section.speak->raise();
}

RoundLink* TallikPrompt::speakButton(const QString& kind) const
{
    return kind == kAuto ? m_auto.speak : m_custom.speak;
}

RadioBox* TallikPrompt::radio(const QString& kind) const
{
    return kind == kAuto ? m_auto.radio : kind == kCustom ? m_custom.radio : m_audioRadio;
}

QWidget* TallikPrompt::kindLabel(const QString& kind) const
{
    return kind == kAuto ? m_auto.label : kind == kCustom ? m_custom.label : m_audioLabel;
}

TKD::TkdAudioPlayer& TallikPrompt::speechPlayer(const QString& kind) const
{
    return kind == kAuto ? *m_ttsPlayerAuto : *m_ttsPlayerCustom;
}

void TallikPrompt::report()
{
    if (m_onPromptChanged) m_onPromptChanged(m_prompt);
}

void TallikPrompt::rebuild()
{
    // One answer for both text sections: the speak buttons show or hide together, by the preferred
    // text and not by each field's own.
    const bool speakable = !m_prompt.preferredText().isEmpty();
    for (TextSection* s : {&m_auto, &m_custom}) {
        if (!s->radio) continue;
        const QString kind = s == &m_auto ? kAuto : kCustom;
        s->radio->setChecked(m_prompt.prefer == kind);
        s->speak->setVisible(speakable);
        s->speak->update();
    }
    if (m_auto.fieldBox) m_auto.fieldBox->setVisible(!m_prompt.textAuto.isEmpty());
    m_audioRadio->setChecked(m_prompt.prefer == kUrl);
    rebuildAudioContent();
}

// An address in the prompt wins over a picked file, and with neither the box offers the choice; so
// a file picked while url is set does not show. The content is rebuilt only when the mode changes.
// Within a mode just the row's state is passed on, which matters because the refresh timer calls
// this on each tick and would otherwise replace the row while it is in use.
void TallikPrompt::rebuildAudioContent()
{
    const int mode = !m_prompt.url.isEmpty() ? uploaded : m_pickedFile ? picked : choose;
    if (mode == m_audioMode) {
        if (m_fileRow) m_fileRow->setState(m_filePlayer->state());
        return;
    }
    m_audioMode = mode;
    m_chooseFile = m_deleteFile = nullptr;
    m_fileRow = nullptr;
    m_pickedName = nullptr;
    QWidget* content = nullptr;
    if (mode == uploaded) {
        auto* inner = new QWidget;
        auto* h = new QHBoxLayout(inner);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        AudioPlayer::Options opts;
        opts.timeInRow = false;
        const int innerWidth = kColumnWidth - 2 * kUrlBoxPad;
        m_fileRow = new AudioPlayerRow(
            m_ctx, [this] { onFilePlay(); }, [this](double f) { onFileSeek(f); }, m_filePlayer->state(),
            innerWidth - kTimelineInset, opts);
        h->addWidget(m_fileRow, 0, Qt::AlignVCenter);
        h->addSpacing(6);
        m_deleteFile = new IconTileButton(m_ctx, {24, 6, KitColors::red, "trash", 14, QColor(Qt::white)},
                                          [this] { onFileDelete(); });
        h->addWidget(m_deleteFile, 0, Qt::AlignVCenter);
        h->addStretch(1);
        auto* box = new RoundBox(inner, QMargins(kUrlBoxPad, 0, kUrlBoxPad, 0), 4,
                                 QColor::fromRgba(KitColors::lightGreyFill), std::nullopt);
        box->setFixedSize(kColumnWidth, kUrlBoxHeight);
        content = box;
    } else if (mode == picked) {
        auto* frame = new QFrame;
        frame->setObjectName("pickedAudioFile");
        frame->setStyleSheet("QFrame#pickedAudioFile { border: 1px solid " + KitColors::css(KitColors::borderGrey) +
                             "; border-radius: 4px; }");
        frame->setFixedWidth(kPickedBoxWidth);
        auto* h = new QHBoxLayout(frame);
        h->setContentsMargins(10, 10, 10, 10);
        h->setSpacing(10);
        m_pickedName = new FadeText(TallikUtils::CommonUtils::getNameForFilePath(*m_pickedFile),
                                    TextLook{16, QFont::Normal, KitColors::darkText});
        h->addWidget(m_pickedName, 1);
        m_deleteFile =
            new IconTileButton(m_ctx, {40, 6, KitColors::redFill, "trash", 20, QColor::fromRgba(KitColors::red)},
                               [this] { deletePickedFile(); });
        h->addWidget(m_deleteFile);
        content = frame;
    } else {
        auto* label = KitLabel::make("Choose file", KitFont::semibold(16), QColor::fromRgba(KitColors::darkText));
        label->setAlignment(Qt::AlignCenter);
        auto* pill = new RoundBox(label, QMargins(), 18, QColor::fromRgba(KitColors::lightAccent), std::nullopt);
        pill->setFixedSize(kColumnWidth, 36);
        Link::Options link;
        link.onTap = [this] { chooseFile(); };
        Link::attach(pill, std::move(link));
        m_chooseFile = pill;
        content = pill;
    }
    m_audioBox->setContent(content);
}

// Clears both of the host's files before the choice changes, as a text kind uses neither. Choosing
// the custom text while it is empty starts it from the automatic one: a textAuto of "Welcome" and
// an empty text give "Welcome" in both the prompt and the field, while a text already typed is
// kept.
void TallikPrompt::selectTextKind(const QString& kind)
{
    if (m_onAudioFile) m_onAudioFile(std::nullopt);
    if (m_onRecordedFile) m_onRecordedFile(std::nullopt);
    m_prompt.prefer = kind;
    if (kind == kCustom && m_prompt.text.isEmpty() && !m_prompt.textAuto.isEmpty()) {
        m_prompt.text = m_prompt.textAuto;
        m_customField->setTextQuietly(m_prompt.text);
    }
    report();
    rebuild();
}

// The host first hears none for both files, then the picked file, so it ends with that file alone,
// or with none if nothing has been picked. prefer is set in between, and the prompt goes out after
// the files.
void TallikPrompt::selectAudioKind()
{
    if (m_onAudioFile) m_onAudioFile(std::nullopt);
    if (m_onRecordedFile) m_onRecordedFile(std::nullopt);
    m_prompt.prefer = kUrl;
    if (m_onAudioFile) m_onAudioFile(m_pickedFile);
    report();
    rebuild();
}

void TallikPrompt::onSpeak(const QString& kind)
{
    TKD::TkdAudioPlayer& player = speechPlayer(kind);
    // A tap while playing goes straight to the player. In any other state, after a pause too, the
    // field's text goes through pronounce() again, which opens the address anew.
    if (player.state().status == TKD::TkdAudioPlayerState::playing) {
        player.onPlayAction();
        rebuild();
        return;
    }
    PromptTextField* field = kind == kAuto ? m_autoField : m_customField;
    if (field) pronounce(player, field->text());
}

void TallikPrompt::playCached(TKD::TkdAudioPlayer& player, const QString& address)
{
    player.openURL(address);
    player.onPlayAction();
    startContiniousUpdate(player);
}

// An address once received is kept under the exact text: "Hello" spoken twice sends one request,
// "Hello!" needs another. Failures and empty addresses are not stored, so the next tap asks again.
void TallikPrompt::pronounce(TKD::TkdAudioPlayer& player, const QString& text)
{
    if (auto it = m_speechCache.find(text); it != m_speechCache.end()) return playCached(player, it->second);
    TallikProgressDialog::show(m_ctx);
    TKD::UiContext& ctx = m_ctx;
    auto request = std::make_shared<TKL::Ivr::TSRConvertTextToSpeech>(
        ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(), text);
    m_speechRequest = request;
    TKD::TkdAudioPlayer* target = &player;
    request->start(
        [this, target, text](TKL::TallikServerRequest& r) {
            // Taken down before playing or warning, and m_speechRequest is reset so that the
            // destructor does not hide a second time.
            TallikProgressDialog::hide(m_ctx);
            m_speechRequest.reset();
            // The pointer form of any_cast gives null for a result of another type instead of
            // throwing; such a result, like an empty address, plays nothing.
            const auto* address = std::any_cast<QString>(&r.result());
            if (address && !address->isEmpty()) {
                m_speechCache[text] = *address;
                playCached(*target, *address);
            }
            r.dispose();
        },
        [this](TKL::TallikServerRequest& r, const TKL::TSRError& e) {
            TallikProgressDialog::hide(m_ctx);
            m_speechRequest.reset();
            TallikWarningDialog::showError(m_ctx, "Failed to generate prompt", e);
            r.dispose();
        });
}

void TallikPrompt::chooseFile()
{
    TallikProgressDialog::show(m_ctx);
    TKD::UiContext& ctx = m_ctx;
    // The picker may answer after this widget is gone, so hide() uses the context and runs before
    // self is tested. An answer without a path leaves the earlier choice as it was.
    AudioFilePicker::pick(ctx, [&ctx, self = QPointer<TallikPrompt>(this)](std::optional<QString> path) {
        TallikProgressDialog::hide(ctx);
        if (!self || !path) return;
        self->m_pickedFile = *path;
        self->selectAudioKind();
    });
}

void TallikPrompt::deletePickedFile()
{
    m_pickedFile.reset();
    if (m_onAudioFile) m_onAudioFile(std::nullopt);
    rebuild();
}

void TallikPrompt::onFilePlay()
{
    // A failed player is closed so that the next line can open the address again; one that is
    // merely paused stays open and is not reopened.
    if (m_filePlayer->state().status == TKD::TkdAudioPlayerState::failed) m_filePlayer->close();
    if (!m_filePlayer->isOpened() && !m_prompt.url.isEmpty()) m_filePlayer->openURL(m_prompt.url);
    m_filePlayer->onPlayAction();
    startContiniousUpdate(*m_filePlayer);
    rebuild();
}

void TallikPrompt::onFileSeek(double fraction)
{
    m_filePlayer->seek(fraction);
    rebuild();
}

void TallikPrompt::onFileDelete()
{
    if (m_pickedFile)
        m_pickedFile.reset();
    else
        m_prompt.url.clear();
    // Stopped before the player closes, so that no tick refreshes a closed one.
    stopContinuousUpdate();
    m_filePlayer->close();
    if (m_onAudioFile) m_onAudioFile(std::nullopt);
    report();
    rebuild();
}

// There is one timer for all players, so following a new one ends the watch on the last. It stops
// itself at ended or failed but runs on through a pause.
void TallikPrompt::startContiniousUpdate(TKD::TkdAudioPlayer& player)
{
    stopContinuousUpdate();
    TKD::TkdAudioPlayer* target = &player;
    m_refreshTimer = m_ctx.scheduler().every(kRefreshMs, [this, target] {
        target->refresh();
        const int status = target->state().status;
        if (status == TKD::TkdAudioPlayerState::ended || status == TKD::TkdAudioPlayerState::failed)
            stopContinuousUpdate();
        rebuild();
    });
}

void TallikPrompt::stopContinuousUpdate()
{
    // The id is zeroed as it is handed to cancel(), and 0 means no timer, so a second call does
    // nothing.
    if (m_refreshTimer) m_ctx.scheduler().cancel(std::exchange(m_refreshTimer, 0));
}

} // namespace Tallik::Widgets
