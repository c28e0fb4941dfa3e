#include "midi/alsa/midibackendselector.h"

#include "midi/alsa/alsabackend.h"
#include "midi/sim/simbackend.h"

namespace kyv::vyro::midi {

QString MidiBackendSelector::install()
{
    static const QString chosen = [] {
        const QString wanted = qEnvironmentVariable("ZQ_MIDI_BACKEND").trimmed().toLower();
        if (wanted == QLatin1String("sim")) {
            sim::SimBackend::installDefault();
            return QStringLiteral("sim");
        }
        MidiBackend::install(std::make_shared<alsa::AlsaBackend>());
        return QStringLiteral("alsa");
    }();
    return chosen;
}

}  // namespace kyv::vyro::midi
