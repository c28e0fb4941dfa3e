/*
 * Chooses the MIDI backend once per process. A function-local static is initialised by a lambda,
 * so the environment is read and a backend installed only on the first call. Every later call
 * returns the cached name.
 */
#include "midi/alsa/midibackendselector.h"

#include "midi/alsa/alsabackend.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"

#include <algorithm>

namespace kyv::vyro::midi {

int MidiBackendSelector::simLatencyMs()
{
    bool ok = false;
    // An unset or non-numeric value leaves ok false and gives 0. For example, "5000" gives 1000
    // and "-3" gives 0.
    const int ms = qEnvironmentVariable("ZQ_SIM_LATENCY_MS").trimmed().toInt(&ok);
    // Bounded, so that a typing slip cannot make every reply wait for minutes.
    return ok ? std::clamp(ms, 0, MaxSimLatencyMs) : 0;
}

QString MidiBackendSelector::install()
{
    static const QString chosen = [] {
        const QString wanted = qEnvironmentVariable("ZQ_MIDI_BACKEND").trimmed().toLower();
        if (wanted == QLatin1String("sim")) {
            const std::shared_ptr<sim::SimBackend> backend = sim::SimBackend::installDefault();
            const int latency = simLatencyMs();
            // The latency is applied only when it is positive and the simulated backend actually
            // has a keyboard.
            if (latency > 0 && backend->keyboard())
                backend->keyboard()->setLatency(latency);
            return QStringLiteral("sim");
        }
        MidiBackend::install(std::make_shared<alsa::AlsaBackend>());
        return QStringLiteral("alsa");
    }();
    return chosen;
}

}  // namespace kyv::vyro::midi
