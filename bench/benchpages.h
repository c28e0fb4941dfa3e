#pragma once

// Benchmarks of one editor page set the page up as a disconnected program's parameter
// editor does, offscreen unless another platform is asked for.
#include "editor/editorwidgetbase.h"
#include "psdata/psdatacontainer.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

// Binds `page` to `container` (unlocked: the page's stores are accepted) and builds it.
inline void setUpPage(kyv::ted::gui::EditorWidgetBase &page, kyv::ted::data::PsDataContainer &container)
{
    container.unlock();
    page.setPsData(&container);
    page.reloadListItems();
    page.initialize();
}

inline int runPageBenchmarks(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
