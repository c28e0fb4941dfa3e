// The package editor's reload of a package holding 100 phrase entries: the rows and the
// memory bar, which reads every phrase entry.

#include "benchdialogs.h"
#include "base/phrasedatacategory.h"
#include "base/settings.h"
#include "files/packagefile.h"
#include "files/zqdatafilefactory.h"
#include "files/zqfile.h"
#include "transfer/datapackagecontentstreeview.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kyv::vyro;

struct Fixture {
    QTemporaryDir dir;
    QString packagePath;

    Fixture()
    {
        etc::Settings::get()->m_mainDataDirectory = dir.path();
        const data::DataCategory *phrase = data::phraseDataCategory();
        file::PackageFile package =
            file::PackageFile::createInitialData({{phrase->id(), 100}}, QStringLiteral("ZQ-M4"));
        for (int area = 0; area < 100; ++area) {
            auto data = phrase->getFileFormatter().dynamicCast<file::ZqFile>();
            data->load(phrase->emptyData(0));
            data->setBody(QByteArray(1200, char('a' + area % 26)));
            const QString path = dir.filePath(QStringLiteral("p%1.ZPF").arg(area));
            data->saveToFile(path);
            package.setLocalFileData(phrase->id(), area, path);
        }
        packagePath = dir.filePath(QStringLiteral("bench.ZPK"));
        package.save(packagePath);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Goal: under 100 ms. A reload after the package was read once (a category change, a
// drop, a file renamed in the computer list).
void BM_PackageReload(benchmark::State &state)
{
    gui::DataPackageContentsTreeView view;
    view.openSpecifiedFile(fixture().packagePath);
    view.reload(data::phraseDataCategory());
    for (auto _ : state)
        view.reload();
}
BENCHMARK(BM_PackageReload)->Unit(benchmark::kMillisecond);

// Goal: under 100 ms. Opening the package file and showing its phrase entries: every
// entry is unzipped once.
void BM_PackageOpenAndReload(benchmark::State &state)
{
    gui::DataPackageContentsTreeView view;
    view.reload(data::phraseDataCategory());
    for (auto _ : state) {
        view.openSpecifiedFile(fixture().packagePath);
        view.reload();
    }
}
BENCHMARK(BM_PackageOpenAndReload)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    answerBenchDialogs();
    file::registerDataFileFactory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
