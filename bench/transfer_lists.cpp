// The computer's file list: its reload over a folder of 100, 1,000 and 10,000 files of
// one category, as the Transfer page shows it (sorted, on screen), and the natural-order
// sort of 2,000 names alone.

#include "benchdialogs.h"
#include "benchuserfolders.h"

#include "base/arpeggiodatacategory.h"
#include "base/settings.h"
#include "transfer/localtreeviewsortfilterproxymodel.h"
#include "transfer/pctreeview.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

using namespace kyv::vyro;

// Names as a musician's folder has them: leading numbers of any length, numbers inside
// the name, leading zeros, both cases of the extension. Every name is unique.
QStringList folderNames(int count, const QString &extension)
{
    QRandomGenerator random(7);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
        case 0:
            names.append(QString::number(random.bounded(100000)) + QStringLiteral(" Song ") +
                         QString::number(i));
            break;
        case 1:
            names.append(QStringLiteral("Song ") + QString::number(random.bounded(1000)) + QLatin1Char('-') +
                         QString::number(i));
            break;
        case 2:
            names.append(QStringLiteral("00") + QString::number(random.bounded(1000)) + QLatin1Char('_') +
                         QString::number(i));
            break;
        default:
            names.append(QStringLiteral("Take ") + QChar(u'A' + random.bounded(26)) + QString::number(i));
        }
        names.last() += i % 3 == 0 ? extension.toLower() : extension;
    }
    return names;
}

// Goal: 2,000 names in under 50 ms. The names in a model, sorted once by the list's proxy.
void BM_NaturalSort(benchmark::State &state)
{
    const QStringList names = folderNames(int(state.range(0)), QStringLiteral(".ZPF"));
    for (auto _ : state) {
        QStandardItemModel model;
        for (const QString &name : names)
            model.appendRow(new QStandardItem(name));
        gui::LocalTreeViewSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.sort(0);
        benchmark::DoNotOptimize(proxy.index(0, 0));
    }
}
BENCHMARK(BM_NaturalSort)->Arg(2000)->Unit(benchmark::kMillisecond);

// The CPU time the calling thread has used, in seconds.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Goal: 10,000 files in under 100 ms on the GUI thread. A reload of the list (the Reload
// button, a file dropped or received) until it has been filled, laid out and painted
// again. Second argument 1: the folder listed in the background, as the Transfer page's
// list does (the time is until painted; gui_thread_ms is what the GUI thread spent of it);
// 0: listed on the GUI thread.
void BM_ListReload(benchmark::State &state)
{
    QTemporaryDir dir;
    const data::DataCategory *category = data::arpeggioDataCategory();
    for (const QString &name : folderNames(int(state.range(0)), category->fileExtension())) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write("12345") != 5) {
            state.SkipWithError("could not write the folder");
            return;
        }
    }
    etc::Settings::get()->m_mainDataDirectory = dir.path();
    gui::PcTreeView list;
    list.setSortingEnabled(true);  // as the Transfer page's form does
    list.setListingInBackground(state.range(1) != 0);
    list.resize(400, 600);
    list.show();
    int fills = 0;
    QObject::connect(&list, &gui::LocalTreeView::reloaded, [&fills] { ++fills; });
    const auto reloadAndPaint = [&] {
        const int before = fills;
        list.reload();
        while (fills == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
    };
    list.reload(category);
    while (fills == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    if (list.model()->rowCount() != state.range(0)) {
        state.SkipWithError("the list does not show every file");
        return;
    }
    double guiThread = 0;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        reloadAndPaint();
        guiThread += threadCpuSeconds() - start;
    }
    state.counters["gui_thread_ms"] = 1000 * guiThread / double(state.iterations());
}
BENCHMARK(BM_ListReload)
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    const QTemporaryDir home;
    useFreshUserFolders(home);
    QApplication app(argc, argv);
    answerBenchDialogs();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
