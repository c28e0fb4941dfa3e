#pragma once

#include <QObject>

#include <atomic>

namespace kyv::ted::data {

// The channel through which a long operation reports its progress and learns that the
// user wants it stopped. It knows nothing of windows: a progress window connects to it
// (ProgressBarForm::connectToMessenger), the operation emits progressSignal() and
// watches cancelSignal() and isCanceled().
//
// The operation may run on another thread than the one the messenger lives in: both
// signals may be emitted from any thread, and the flag is atomic.
class HeavyProcessMessenger : public QObject
{
    Q_OBJECT

public:
    explicit HeavyProcessMessenger(QObject *parent = nullptr);

    // Clears the canceled flag, for a messenger used again after a cancel.
    void initialize();
    // Sets the canceled flag, then emits cancelSignal().
    void emitCancel();
    bool isCanceled() const { return m_canceled.load(); }

signals:
    // Progress as a fraction from 0.0 to 1.0.
    void progressSignal(double v);
    void cancelSignal();

private:
    std::atomic<bool> m_canceled{false};
};

}  // namespace kyv::ted::data
