// Natural-order sort of a large computer folder, as the file list does it on reload.

#include "transfer/localtreeviewsortfilterproxymodel.h"

#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

QStringList folderNames(int count)
{
    QRandomGenerator random(7);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
        case 0:
            names.append(QString::number(random.bounded(100000)) + QStringLiteral(" Song.ZPF"));
            break;
        case 1:
            names.append(QStringLiteral("Song ") + QString::number(random.bounded(1000)) + QStringLiteral(".ZPF"));
            break;
        case 2:
            names.append(QStringLiteral("00") + QString::number(random.bounded(1000)) + QStringLiteral(".zpf"));
            break;
        default:
            names.append(QStringLiteral("Take ") + QChar(u'A' + random.bounded(26)) + QStringLiteral(".ZPF"));
        }
    }
    return names;
}

// Goal: 2,000 names in under 50 ms.
void BM_NaturalSort(benchmark::State &state)
{
    kyv::vyro::gui::LocalTreeViewSortFilterProxyModel proxy;
    const QStringList names = folderNames(int(state.range(0)));
    for (auto _ : state) {
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(),
                  [&](const QString &a, const QString &b) { return proxy.fileNameCompare(a, b); });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_NaturalSort)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
