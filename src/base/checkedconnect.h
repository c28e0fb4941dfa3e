#pragma once

#include <QObject>

namespace kyv::vyro::etc {

// Connects a signal to a slot or signal named in the form the string-based connect takes
// (SIGNAL(...), SLOT(...)). A name that does not match (a misspelt slot, a wrong argument
// list) would otherwise leave the connection silently missing, and a transfer would never
// report its end: this warns, naming both ends, and returns false so that the caller can
// refuse to start what it cannot report.
bool connectChecked(const QObject *sender, const char *signal, const QObject *receiver, const char *method,
                    Qt::ConnectionType type = Qt::AutoConnection);

}  // namespace kyv::vyro::etc
