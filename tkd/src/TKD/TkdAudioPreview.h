#pragma once
// TKD::TkdAudioPreview: the audio settings page's handle on a native audio preview: microphone and
// speaker levels for the meters, the devices it uses and the speaker test. Nil after destroy, then
// levels read 0 and nothing reaches the core. Thread: its UI thread.
#include "tkd_api.h"

#include <QString>

namespace TKD {

class UiContext;

class TkdAudioPreview {
public:
    // Over a new native preview.
    explicit TkdAudioPreview(UiContext& ctx);
    ~TkdAudioPreview() { destroy(); }
    TkdAudioPreview(const TkdAudioPreview&) = delete;
    TkdAudioPreview& operator=(const TkdAudioPreview&) = delete;

    bool isValid() const { return m_handle != nullptr; }
    // 0 to 1.
    double micLevel() const;
    double speakerLevel() const;
    void setInDevice(const QString& id);
    void setOutDevice(const QString& id);
    void testOutDevice(const QString& id);
    void destroy();

private:
    UiContext& m_ctx;
    tkd_apc* m_handle;
};

} // namespace TKD
