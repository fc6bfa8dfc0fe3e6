#pragma once
// TallikRest::Interruptable: a cancellation flag its owner may set at any time; never reset.
namespace TallikRest {

class Interruptable {
public:
    bool isInterrupted() const { return m_interrupted; }
    void interrupt() { m_interrupted = true; }
    // Throws InterruptedException when interrupted.
    void checkInterruption() const;

private:
    bool m_interrupted = false;
};

} // namespace TallikRest
