#pragma once
// Tallik::Widgets::TallikPrompt: the embedded editor of one voice prompt: the service's automatic
// text, a custom text and an uploaded audio file, one chosen by radio. Any text can be listened to
// (spoken by the service, each text asked for once while the editor lives); the audio file plays
// in the kit's player row. It saves nothing: it reports the edited prompt, and the picked file or
// its withdrawal, through its callbacks. Timers on the window's scheduler; GUI thread only.
#include "TKL/Ivr/IvrPrompt.h"
#include "TKD/Scheduler.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QLabel;
class QEvent;
class QVBoxLayout;

namespace TKD {
class TkdAudioPlayer;
class UiContext;
} // namespace TKD

namespace TKL {
class TallikServerRequest;
}

namespace Tallik::Widgets {

class AnimatedHeightBox;
class AudioPlayerRow;
class FadeText;
class PromptTextField;
class RadioBox;
class RoundLink;

// The editor's named texts: the two text choices' labels and the fields' hint.
struct TallikPromptLabels {
    QString customMessageTitle = "Enter your message";
    QString defaultMessageTitle = "Default";
    std::optional<QString> hintText;
};

class TallikPrompt : public QWidget {
public:
    static constexpr int kNoAutoText = 2;
    static constexpr int kColumnWidth = 450;
    static constexpr int kRefreshMs = 250;

    using OnPrompt = std::function<void(const TKL::Ivr::IvrPrompt&)>;
    using OnFile = std::function<void(std::optional<QString> path)>;

    using Labels = TallikPromptLabels;

    TallikPrompt(TKD::UiContext& ctx, OnPrompt onPromptChanged, OnFile onRecordedFile, OnFile onAudioFile, int options,
                 const TKL::Ivr::IvrPrompt& prompt, Labels labels = {}, QWidget* parent = nullptr);
    ~TallikPrompt() override;

    const TKL::Ivr::IvrPrompt& prompt() const { return m_prompt; }
    const std::optional<QString>& pickedFile() const { return m_pickedFile; }

    // The controls, for the screens' tests and probes.
    PromptTextField* autoField() const { return m_autoField; }
    PromptTextField* customField() const { return m_customField; }
    RoundLink* speakButton(const QString& kind) const;
    RadioBox* radio(const QString& kind) const;
    QWidget* kindLabel(const QString& kind) const;
    QWidget* chooseFileButton() const { return m_chooseFile; }
    QWidget* deleteFileButton() const { return m_deleteFile; }
    AudioPlayerRow* fileRow() const { return m_fileRow; }
    FadeText* pickedFileName() const { return m_pickedName; }
    TKD::TkdAudioPlayer& speechPlayer(const QString& kind) const;
    TKD::TkdAudioPlayer& filePlayer() const { return *m_filePlayer; }
    bool refreshing() const { return m_refreshTimer != 0; }

    // "text_auto" or "text"; any other kind throws std::logic_error.
    static void checkTextKind(const QString& kind);

    // The content's whole height; a box given less scrolls it.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TextSection {
        RadioBox* radio = nullptr;
        QWidget* label = nullptr;
        QWidget* fieldBox = nullptr;
        RoundLink* speak = nullptr;
        bool speakShowsPause = false;
    };

    void messageWidget(QVBoxLayout* column, const QString& kind);
    void audioMessageWidget(QVBoxLayout* column);
    void rebuild();
    void rebuildAudioContent();
    void placeSpeakButton(TextSection& section, PromptTextField* field);
    void report();

    void selectTextKind(const QString& kind);
    void selectAudioKind();
    void onSpeak(const QString& kind);
    void pronounce(TKD::TkdAudioPlayer& player, const QString& text);
    void playCached(TKD::TkdAudioPlayer& player, const QString& address);
    void chooseFile();
    void deletePickedFile();
    void onFilePlay();
    void onFileSeek(double fraction);
    void onFileDelete();
    void startContiniousUpdate(TKD::TkdAudioPlayer& player);
    void stopContinuousUpdate();

    TKD::UiContext& m_ctx;
    OnPrompt m_onPromptChanged;
    OnFile m_onRecordedFile;
    OnFile m_onAudioFile;
    int m_options;
    Labels m_labels;
    TKL::Ivr::IvrPrompt m_prompt;
    std::optional<QString> m_pickedFile;
    std::unique_ptr<TKD::TkdAudioPlayer> m_ttsPlayerAuto;
    std::unique_ptr<TKD::TkdAudioPlayer> m_ttsPlayerCustom;
    std::unique_ptr<TKD::TkdAudioPlayer> m_recordAudioPlayer;
    std::unique_ptr<TKD::TkdAudioPlayer> m_fileAudioPlayer;
    TKD::TkdAudioPlayer* m_filePlayer = nullptr;
    std::map<QString, QString> m_speechCache;
    // The request keeps itself alive while it runs.
    std::weak_ptr<TKL::TallikServerRequest> m_speechRequest;
    TKD::Scheduler::Id m_refreshTimer = 0;

    PromptTextField* m_autoField = nullptr;
    PromptTextField* m_customField = nullptr;
    TextSection m_auto;
    TextSection m_custom;
    RadioBox* m_audioRadio = nullptr;
    QWidget* m_audioLabel = nullptr;
    AnimatedHeightBox* m_audioBox = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_chooseFile = nullptr;
    QWidget* m_deleteFile = nullptr;
    AudioPlayerRow* m_fileRow = nullptr;
    FadeText* m_pickedName = nullptr;
    // 0 none, 1 uploaded file, 2 picked file, 3 choose button
    int m_audioMode = 0;
};

} // namespace Tallik::Widgets
