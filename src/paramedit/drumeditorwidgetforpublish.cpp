/*
 * A publish variant of the drum editor. The first call reads the current model's drum instrument
 * list from a resource file, and each call hands that list to the shared string table for the
 * instrument parameter. It also places a tone editor's common panel in its own tone area, and it
 * registers itself as an editor page.
 */
#include "paramedit/drumeditorwidgetforpublish.h"

#include "base/keyboardinfo.h"
#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editors/tone/toneeditorwidget.h"
#include "psdata/psitemstringtable.h"

#include <QFile>
#include <QIODevice>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QVBoxLayout>

#include <atomic>

namespace kyv::ted::gui {

namespace {

// Rows with fewer fields are skipped, and any fields after the second are ignored.
constexpr qsizetype DRUM_INST_FIELDS = 2;

}  // namespace

DrumEditorWidgetForPublish::DrumEditorWidgetForPublish(QWidget *parent)
    : DrumEditorWidget(parent)
{
}

QList<QPair<unsigned int, QString>> DrumEditorWidgetForPublish::readInstrumentRows(QIODevice *device)
{
    QList<QPair<unsigned int, QString>> rows;
    if (!device)
        return rows;
    while (!device->atEnd()) {
        // Each line is decoded as Latin-1 and trimmed. KeepEmptyParts keeps an empty field in its
        // place, so the number and the name stay in columns 0 and 1.
        const QStringList fields
            = QString::fromLatin1(device->readLine()).trimmed().split(QLatin1Char('\t'), Qt::KeepEmptyParts);
        if (fields.size() < DRUM_INST_FIELDS)
            continue;
        // toUInt yields 0 for a field that is not a decimal number, so such a row is kept with
        // instrument number 0.
        rows.append({fields.at(0).toUInt(nullptr, 10), fields.at(1)});
    }
    return rows;
}

void DrumEditorWidgetForPublish::reloadListItems_Inst()
{
    static QStringList instList;
    static QList<unsigned int> instNumberList;
    static std::atomic<bool> init{false};
    static QMutex m;
    // The acquire load pairs with the release store below, so a thread that sees true also sees
    // the filled lists. The second check, under the mutex, keeps two threads from loading the file
    // twice.
    if (!init.load(std::memory_order_acquire)) {
        QMutexLocker lock(&m);
        if (!init.load(std::memory_order_relaxed)) {
            // The file is chosen by whichever keyboard is current at the first call, and its lists
            // serve every later call.
            QFile file(QStringLiteral(":/") + kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->mxNumber()
                       + QStringLiteral("/DrumInsts.txt"));
            // A list that cannot be read stays empty; it is not read again.
            if (file.open(QIODevice::ReadOnly)) {
                for (const auto &row : readInstrumentRows(&file)) {
                    instNumberList.append(row.first);
                    instList.append(row.second);
                }
            }
            init.store(true, std::memory_order_release);
        }
    }
    kyv::ted::data::PsItemStringTable::s_instance.assign(
        {kyv::vyro::sysex::PS::Drum, kyv::PsId::Drum::InstrumentsSplitsNumber.id}, instList, instNumberList);
}

void DrumEditorWidgetForPublish::assignToneEditorWidget(ToneEditorWidget *tonePage)
{
    if (!tonePage)
        return;
    QWidget *box = toneBase();
    // A widget takes a new layout only when it has none, so the old one is deleted first; the
    // widgets it arranged stay children of box.
    delete box->layout();
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    // Adding the panel reparents it into box.
    column->addWidget(tonePage->commonBase());
    box->resize(box->minimumSizeHint());
}

ZQ_REGISTER_EDITOR_PAGE(DrumEditorWidgetForPublish)

}  // namespace kyv::ted::gui

#include "moc_drumeditorwidgetforpublish.cpp"
