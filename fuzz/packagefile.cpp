// Arbitrary bytes as a package: first as the control file on its own, then as a whole
// ".ZPK" archive (with every element's data read). Nothing may crash, allocate beyond
// the entry limit, hold more elements than the model has areas or name an entry that
// leads out of a folder; whatever loads saves and loads back to the same package.
#include "files/packagefile.h"
#include "files/ziphandler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using kyv::vyro::etc::ZipHandler;
using kyv::vyro::file::PackageFile;
using kyv::vyro::file::PackageFileDataCategory;
using kyv::vyro::file::PackageFileElement;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkPackage(const PackageFile &package)
{
    const QMap<QString, int> limits = PackageFile::categoryLimits(package.modelName());
    for (const PackageFileDataCategory &category : package.categories()) {
        check(category.m_elements.size() <= limits.value(category.m_name, -1));
        for (const PackageFileElement &e : category.m_elements)
            check(e.m_archiveName.isEmpty() || ZipHandler::isSafeEntryName(e.m_archiveName));
    }
}

// Every category and element survives a save: same categories, same element counts,
// same display names (entry names are renamed by area on save).
void checkSame(const PackageFile &a, const PackageFile &b)
{
    check(a.modelName() == b.modelName());
    check(a.categories().keys() == b.categories().keys());
    for (const PackageFileDataCategory &category : a.categories()) {
        const PackageFileDataCategory &other = b.categories()[category.m_name];
        check(other.m_elements.size() == category.m_elements.size());
        for (int i = 0; i < category.m_elements.size(); ++i)
            check(other.m_elements.at(i).m_displayName == category.m_elements.at(i).m_displayName);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString archive = dir.filePath(QStringLiteral("in.ZPK"));
    static const QString saved = dir.filePath(QStringLiteral("out.ZPK"));
    static const bool limited = [] {
        ZipHandler::setMaxEntrySize(1 << 20);
        return true;
    }();
    (void)limited;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    PackageFile control;
    if (control.loadController(bytes)) {
        checkPackage(control);
        PackageFile again;
        check(again.loadController(control.getControlFileByteArray()));
        checkSame(control, again);
    }

    QFile::remove(archive);
    QFile::remove(saved);
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(bytes);
    file.close();

    PackageFile package;
    if (!package.load(archive))
        return 0;
    checkPackage(package);
    package.updateFileSizeInfoFromZip();
    for (const PackageFileDataCategory &category : package.categories()) {
        for (int i = 0; i < category.m_elements.size(); ++i) {
            QByteArray out;
            package.getData(category.m_name, i, out);
            check(quint64(out.size()) <= ZipHandler::maxEntrySize());
        }
    }
    if (package.save(saved)) {
        PackageFile back;
        check(back.load(saved));
        checkSame(package, back);
    }
    ZipHandler::unzipAll(archive, QDir(dir.filePath(QStringLiteral("x"))));
    return 0;
}
