#pragma once
// MediaEngine: the process-wide holder of what every audio player plays through, the default
// sound output device (the "factory"). Players share the living holder; the last release ends it,
// and the next player takes the device anew. Thread: the main (GUI) thread.
#include "RefObj.h"

#include <QAudioDevice>

#include <optional>

class MediaEngine : public RefObj {
public:
    using Ptr = RefObj::Ptr<MediaEngine>;

    // The living holder with a new reference, or a new one (which becomes the living one).
    static Ptr acquire();

    ~MediaEngine() override;

    // Null when there was no output device at creation.
    const QAudioDevice* factory() const noexcept { return m_factory ? &*m_factory : nullptr; }

private:
    MediaEngine();

    std::optional<QAudioDevice> m_factory;
};
