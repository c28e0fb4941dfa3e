/*
 * Fills a per-category C-source template with the raw values of parameter sets, one copy of the
 * template per set file, and can wrap the copies as a C array definition; it also writes an enum
 * header of a set list's group ranges. The template comes from resources, is cut at its first NUL
 * byte, and is parsed once into literal text and "$$key$$" marks whose keys are decoded against a
 * container. Each set is then loaded into that same container, optionally fitted to value ranges,
 * and written by substituting each mark's number. Failure to open the output is thrown as a
 * QString.
 */
#include "psdata/csourcegenerator.h"

#include "psdata/placeholdertext.h"

#include "psdata/psdatacontainer.h"
#include "psdata/psdatalist.h"
#include "psdata/setvaluefit.h"

#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QTextStream>

namespace kyv::ted::data {

namespace PS = kyv::vyro::sysex::PS;

namespace {

QString rule()
{
    // Two slashes followed by 78 equals signs, 80 characters in all.
    return QStringLiteral("//") + QString(78, QLatin1Char('='));
}

void openForWriting(QIODevice *device)
{
    // Output errors are thrown as a QString, so a null device or a failed open ends generation
    // before anything is written.
    if (!device)
        throw QStringLiteral("no output device");
    if (!device->open(QIODevice::WriteOnly))
        throw device->errorString();
}

const QRegularExpression &cSourceMark()
{
    // A mark is two dollar signs, one or more upper-case letters, digits, '|', ':' or '_', then
    // two more dollar signs; the expression is built once.
    static const QRegularExpression mark(QStringLiteral("\\$\\$[\\|:_0-9A-Z]+\\$\\$"));
    return mark;
}

// A template read once for every set it is filled for: the text between its "$$key$$"
// marks, and each distinct key parsed once.
struct CSourceTemplate {
    struct Mark {
        QString key;
        uint id = 0;
        uint index = 0;
        PsDataContainer::BlockNumber block;
    };
    PlaceholderText parts;
    QList<Mark> marks;  // one for each of the parts' placeholders

    CSourceTemplate(const QString &text, const PsDataContainer &container)
        : parts(text, cSourceMark())
    {
        // Each placeholder still holds its surrounding dollar signs, and parsing its key here
        // saves redoing that work for every set.
        for (const QStringView whole : std::as_const(parts.placeholders)) {
            Mark m;
            // Drops the two leading and two trailing dollar signs: a 10-character placeholder
            // yields a 6-character key.
            m.key = whole.mid(2, whole.size() - 4).toString();
            container.extractPsInfoFromKey(m.key, m.id, m.block, m.index);
            marks.append(m);
        }
    }

    // The template with each mark replaced by its value's raw number in decimal.
    void write(QTextStream &stream, const PsDataContainer &container) const
    {
        // One value is computed per mark and then reused at every place in the text where that
        // mark is used.
        QList<QString> values;
        values.reserve(marks.size());
        for (const Mark &m : marks)
            values.append(
                QString::number(container.stringToPsValue(container.getData(m.key), m.id, m.block, m.index)));
        // Each use is written after the literal at the same position, and the last literal follows
        // the final use.
        for (qsizetype i = 0; i < parts.uses.size(); ++i)
            stream << parts.literals.at(i) << values.at(parts.uses.at(i));
        stream << parts.literals.last();
    }
};

}  // namespace

QByteArray CSourceGenerator::getTemplateData(Category category)
{
    const QString name = PS::PsUtility::categoryInfo(category).name.toLower();
    // A category whose name is empty has no template and gives an empty result.
    if (name.isEmpty())
        return QByteArray();
    QFile file(QStringLiteral(":/tmpl/ps_%1.c.tmpl").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void CSourceGenerator::generate(Category category, MemType memType, const QStringList &files,
                                QIODevice *device, bool isConst, bool withFrame, Values values)
{
    const QString n = PS::PsUtility::categoryInfo(category).name;
    const QString m = PS::PsUtility::memTypeToString(memType);
    PsDataContainer container(category);
    const QByteArray bytes = getTemplateData(category);
    // The text ends at the first NUL byte, so anything after it in the resource is ignored; the
    // rest is read as Latin-1.
    const qsizetype nul = bytes.indexOf('\0');
    const QString text = QString::fromLatin1(nul < 0 ? bytes : bytes.left(nul));
    // Built with the still-empty container only to decode keys; the same container is then
    // reloaded for each set.
    const CSourceTemplate filled(text, container);

    openForWriting(device);
    QTextStream stream(device);
    if (withFrame) {
        // Example: for a category named Patch, a memory type string Preset and isConst true, the
        // header line is "const Patch PatchPresetData[PS_PATCH_PRESET_NUM] = {".
        stream << rule() << '\n'
               << QStringLiteral("// %1 Parameter Set %2 Data.").arg(n, m) << '\n'
               << "// This file is auto-generated. Don't edit!\n"
               << rule() << '\n'
               << '\n'
               << "#include \"psdir.h\"\n"
               << QStringLiteral("#include \"ps_%1.h\"").arg(n.toLower()) << '\n'
               << '\n'
               << QStringLiteral("%5%1 %1%2Data[PS_%3_%4_NUM] = {")
                      .arg(n, m, n.toUpper(), m.toUpper(), isConst ? QStringLiteral("const ") : QString())
               << '\n';
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Each set opens with a separator comment of the category name and its position in the
        // list, such as "// Patch 0  " followed by 50 dashes.
        stream << QStringLiteral("// %1 %2  ").arg(n).arg(i) << QString(50, QLatin1Char('-')) << '\n';
        // The try covers both the load and the fitting, so a QFile::FileError from either resets
        // the container before the set is written.
        try {
            container.load(files.at(i), QString(), memType, int(i));
            // Each value is written as the editors read, show and send it.
            if (values == Values::FittedToRanges)
                fitValuesToRanges(&container);
            else if (values == Values::ReadAsSetFiles)
                fitValuesToRanges(&container, SetValueLists::ByItems);
        } catch (QFile::FileError) {
            // An unreadable set is written with every value at its default.
            container.clear(false);
        }
        // Every file produces one template copy even when it could not be read, so array positions
        // always match file positions.
        filled.write(stream, container);
    }
    if (withFrame)
        stream << "};\n";
    stream.flush();
    // The device is closed after flushing, so it is closed when generation returns normally.
    device->close();
}

void CSourceGenerator::generate(Category category, MemType memType, const QStringList &files,
                                QIODevice *device, bool isConst, bool withFrame)
{
    // Without a Values choice, values are fitted to their ranges.
    generate(category, memType, files, device, isConst, withFrame, Values::FittedToRanges);
}

void CSourceGenerator::generate(Category category, MemType memType, const QStringList &files,
                                QIODevice *device, bool isConst, Values values)
{
    // Without a frame choice, the frame is written.
    generate(category, memType, files, device, isConst, true, values);
}

void CSourceGenerator::generate(Category category, MemType memType, const QStringList &files,
                                QIODevice *device, bool isConst)
{
    generate(category, memType, files, device, isConst, true);
}

void CSourceGenerator::generateOne(Category category, MemType memType, const QString &file, QIODevice *device,
                                   bool isConst)
{
    // A single set is written bare, with no frame or array header, as one template copy.
    generate(category, memType, QStringList{file}, device, isConst, false);
}

void CSourceGenerator::generateGroupHeader(Category category, MemType memType, const PsDataList &list,
                                           QIODevice *device)
{
    const QList<QPair<int, QString>> &groups = list.groups();
    // A list without groups writes nothing and leaves the device unopened.
    if (groups.isEmpty())
        return;
    const QString n = PS::PsUtility::categoryInfo(category).name;
    const QString m = PS::PsUtility::memTypeToString(memType);
    const QString g = QStringLiteral("PS_%1_%2_GROUP").arg(n, m);

    openForWriting(device);
    QTextStream stream(device);
    stream << rule() << '\n'
           << QStringLiteral("// %1 Parameter Set %2 Group Indices.").arg(n, m) << '\n'
           << "// This file is auto-generated. Don't edit!\n"
           << rule() << '\n'
           << '\n'
           << "enum {\n";
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const bool last = i + 1 == groups.size();
        const int begin = groups.at(i).first;
        // Each group runs to the index before the next group's start, and the last group runs to
        // the list's final name. Example: groups starting at 0 and 5 in a list of 8 names give 0–4
        // and 5–7.
        const qsizetype end = last ? list.names().size() - 1 : groups.at(i + 1).first - 1;
        // Built by concatenation: a group title is text from a list file and may hold '%'.
        const QString stem = QStringLiteral("    ") + g + QLatin1Char('_') + groups.at(i).second;
        // The whole line is upper-cased, title included, so a group titled Piano gives an entry
        // ending in _PIANO_BEGIN.
        stream << (stem + QStringLiteral("_BEGIN = ") + QString::number(begin) + QLatin1Char(',')).toUpper()
               << '\n';
        // Only the last END entry has no trailing comma, which keeps the enum valid C.
        stream << (stem + QStringLiteral("_END = ") + QString::number(end) +
                   (last ? QString() : QStringLiteral(",")))
                      .toUpper()
               << '\n';
    }
    stream << "};\n\n";
    stream.flush();
    device->close();
}

}  // namespace kyv::ted::data
