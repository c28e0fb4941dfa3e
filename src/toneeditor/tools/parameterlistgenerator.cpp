#include "toneeditor/tools/parameterlistgenerator.h"

#include "psdata/placeholdertext.h"
#include "psdata/psdatacontainer.h"
#include "psdata/setvaluefit.h"
#include "toneeditor/tools/heavyprocessmessenger.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>

namespace kyv::ted::data {

namespace PS = kyv::vyro::sysex::PS;

namespace {

// Upper-case letters, digits and the key's separators between angle brackets: a run with
// a lower-case letter, a blank or a dot is text, not a placeholder.
const QRegularExpression &parameterListPlaceholder()
{
    static const QRegularExpression expression(QStringLiteral("<[\\|:\\-#_0-9A-Z]+>"));
    return expression;
}

// A cell as CSV writes it: quoted, with its quotes doubled, when it would otherwise
// split or end the cell.
QString parameterListCell(const QString &value)
{
    const auto special = [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r') || c.unicode() == 0;
    };
    if (std::none_of(value.cbegin(), value.cend(), special))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The name's elements as characters: each stored number's low 8 bits as a Latin-1 code.
QString parameterListText(const QString &key, const PsDataContainer &container)
{
    const QString base = key.left(key.size() - 4);
    const uint id = container.extractPsIdFromKey(base + QLatin1Char('0'));
    const PS::PsCategoryInfo &info = PS::PsUtility::categoryInfo(container.category());
    int count = 0;
    if (info.attribTable && int(id) < info.attribEntries)
        count = info.attribTable[id].elementCount;
    QString text;
    text.reserve(count);
    for (int j = 0; j < count; ++j) {
        const QString elementKey = base + QString::number(j);
        QString stored = container.getData(elementKey);
        if (stored.isEmpty())
            stored = container.defaultPsString(elementKey);
        bool ok = false;
        const uint code = stored.toUInt(&ok);
        text.append(QChar(char16_t(ok ? (code & 0xFF) : 0)));
    }
    return text;
}

QString parameterListValue(const QString &key, const PsDataContainer &container, int fileNumber,
                           const QString &fileName)
{
    if (key.contains(QLatin1String("FILE-#")))
        return QString::number(fileNumber);
    if (key.contains(QLatin1String("FILE-NAME")))
        return fileName;
    if (key.endsWith(QLatin1String("TEXT")))
        return parameterListText(key, container);
    const QString stored = container.getData(key);
    return stored.isEmpty() ? container.defaultPsString(key) : stored;
}

// Drops the first three lines (the header); fewer lines go altogether.
QString parameterListBody(const QString &text)
{
    qsizetype from = 0;
    for (int line = 0; line < 3; ++line) {
        const qsizetype feed = text.indexOf(QLatin1Char('\n'), from);
        if (feed < 0)
            return QString();
        from = feed + 1;
    }
    return text.mid(from);
}

// A template read once for every file it is filled for: the text between its
// placeholders, and each distinct placeholder's key, looked up once per file however
// often the text holds it.
struct ParameterListTemplate {
    PlaceholderText parts;
    QStringList keys;  // the key of each of the parts' placeholders

    explicit ParameterListTemplate(const QString &text)
        : parts(text, parameterListPlaceholder())
    {
        for (const QStringView whole : std::as_const(parts.placeholders))
            keys.append(whole.mid(1, whole.size() - 2).toString());
    }

    // One pass: the values inserted are never searched for placeholders again.
    QString fill(const PsDataContainer &container, int fileNumber, const QString &fileName) const
    {
        QStringList values;
        values.reserve(keys.size());
        qsizetype size = 0;
        for (const QString &key : keys) {
            values.append(parameterListCell(parameterListValue(key, container, fileNumber, fileName)));
            size += values.last().size();
        }
        for (const QStringView literal : parts.literals)
            size += literal.size();
        QString out;
        out.reserve(size + size / 4);
        for (qsizetype i = 0; i < parts.uses.size(); ++i) {
            out += parts.literals.at(i);
            out += values.at(parts.uses.at(i));
        }
        out += parts.literals.last();
        return out;
    }
};

void parameterListOpen(QIODevice *device)
{
    if (!device)
        throw QStringLiteral("no output device");
    if (!device->open(QIODevice::WriteOnly))
        throw device->errorString();
}

}  // namespace

QByteArray ParameterListGenerator::getTemplateData(Category category)
{
    const QString name = PS::PsUtility::categoryInfo(category).name.toLower();
    if (name.isEmpty())
        return QByteArray();
    QFile file(QStringLiteral(":/tmpl/ParameterList_%1.csv.tmpl").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString ParameterListGenerator::fill(const QString &text, const PsDataContainer &container, int fileNumber,
                                     const QString &fileName)
{
    return ParameterListTemplate(text).fill(container, fileNumber, fileName);
}

void ParameterListGenerator::generate(Category category, MemType memType, const QStringList &paths,
                                      QIODevice *device)
{
    generate(category, memType, paths, device, nullptr);
}

bool ParameterListGenerator::generate(Category category, MemType memType, const QStringList &paths,
                                      QIODevice *device, HeavyProcessMessenger *messenger)
{
    PsDataContainer container(category);
    container.unlock();
    const QByteArray bytes = getTemplateData(category);
    const qsizetype nul = bytes.indexOf('\0');
    const QString whole = QString::fromLatin1(nul < 0 ? bytes : bytes.left(nul));
    const QString body = parameterListBody(whole);
    const ParameterListTemplate first(whole);
    const ParameterListTemplate further(body);

    parameterListOpen(device);
    bool completed = true;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (messenger && messenger->isCanceled()) {
            completed = false;
            break;
        }
        try {
            container.load(paths.at(i), QString(), memType, int(i));
            // Each value is listed as the editors read, show and send it.
            fitValuesToRanges(&container, SetValueLists::ByItems);
        } catch (QFile::FileError) {
            // An unreadable set is listed with every value at its default.
            container.clear(false);
        }
        const QString filled =
            fill(i == 0 ? whole : body, container, int(i), QFileInfo(paths.at(i)).fileName());
        device->write(filled.toUtf8());
        if (messenger)
            emit messenger->progressSignal(double(i + 1) / double(paths.size()));
    }
    device->close();
    return completed;
}

}  // namespace kyv::ted::data
