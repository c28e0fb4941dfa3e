#pragma once

// What the benchmarks that run the real main window share with the program's own start:
// the services it installs before its window, and the steps a musician takes into the
// Parameter Edit mode, each timed until painted.
#include "benchpaint.h"

#include "app/startup.h"
#include "files/zqdatafilefactory.h"
#include "files/zqsdcardcommandfactory.h"
#include "midi/alsa/midibackendselector.h"
#include "midi/midiclient.h"
#include "shell/mainwindow.h"
#include "ui/detachabletabwidget.h"
#include "ui/iconprovider.h"

#include <QString>
#include <QToolButton>
#include <QWidget>

#include <cstdio>

// Installs the MIDI backend, the file factories and the icons as the program does; false
// (with the reason printed) when there is no MIDI system to run against.
inline bool startProgramServices()
{
    kyv::vyro::midi::MidiBackendSelector::install();
    kyv::vyro::file::registerDataFileFactory();
    kyv::vyro::file::registerSdCardCommandFactory();
    kyv::vyro::etc::IconProvider::install();
    const QString reason = kyv::app::midiUnavailableReason(*kyv::vyro::midi::MidiClient::getRef());
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return false;
    }
    return true;
}

// A click on Parameter Edit until its page has painted: seconds, or negative.
inline double enterMode(kyv::vyro::gui::MainWindow &window)
{
    auto *button = window.findChild<QToolButton *>(QStringLiteral("toolButtonParameterEdit"));
    auto *page = window.findChild<QWidget *>(QStringLiteral("pageParameterEditor"));
    if (!button || !page)
        return -1;
    return untilPainted(page, [button] { button->click(); });
}

// Showing the Parameter Edit tab `name` until it has painted: seconds, or negative.
inline double showTab(kyv::vyro::gui::MainWindow &window, const char *name)
{
    auto *tabs = window.findChild<kyv::vyro::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
    auto *tab = window.findChild<QWidget *>(QString::fromLatin1(name));
    if (!tabs || !tab)
        return -1;
    return untilPainted(tab, [tabs, tab] { tabs->setCurrentWidget(tab); });
}
