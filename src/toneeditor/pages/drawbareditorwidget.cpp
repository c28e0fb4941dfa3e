/*
 * The page of a drawbar organ tone: initialize() binds each form widget to its parameter, and
 * reloadListItems_Substance() fills the shared string table with the texts of the listed
 * parameters. The nine bars share BarPosition and are told apart by block index. The two
 * percussion switches share one parameter through a conversion pair: toStored folds their states
 * into a code and stores that code's text from the table, and toShown splits a stored text back
 * into the two states. Without the Percussion list in the table, toStored yields the bare number
 * and toShown shows both switches off.
 */
#include "toneeditor/pages/drawbareditorwidget.h"

#include "ui_drawbareditorwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "psdata/psitemstringtable.h"

#include <algorithm>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsItemStringTable;

namespace {

// A list is keyed by the parameter's category and id, so the lookups here and the assigns below
// meet on the same entry.
PsItemStringTable::Key drawbarListKey(PS::ParamId id)
{
    return {id.category, id.id};
}

// The percussion code's texts, the code being their position.
QStringList drawbarPercussionCodes()
{
    return PsItemStringTable::s_instance.getList(drawbarListKey(PsId::Drawbar::Percussion));
}

QString drawbarPercussionToStored(EditorWidgetBase &, const QStringList &switches, qsizetype)
{
    // The 2nd switch is bit 0 and the 3rd is bit 1: 2nd on with 3rd off gives 1, and both on give
    // 3.
    const int code =
        (switches.value(0) == QLatin1String("1") ? 1 : 0) + (switches.value(1) == QLatin1String("1") ? 2 : 0);
    const QStringList codes = drawbarPercussionCodes();
    // A code the list has no text for, as when the list is empty, is stored as its number, for
    // example "3".
    return code < codes.size() ? codes.at(code) : QString::number(code);
}

QStringList drawbarPercussionToShown(EditorWidgetBase &, const QString &stored, qsizetype)
{
    // A text outside the list reads as the parameter's default, both off.
    const qsizetype code = std::max<qsizetype>(drawbarPercussionCodes().indexOf(stored), 0);
    // Code 2, from "3rd" at position 2, gives {"0", "1"}: 2nd off, 3rd on.
    return {(code & 1) ? QStringLiteral("1") : QStringLiteral("0"),
            (code & 2) ? QStringLiteral("1") : QStringLiteral("0")};
}

}  // namespace

// "Default" on one switch sets that switch as the default code shows it; the other keeps
// its state, as an edit of the one switch would.
const EditorWidgetBase::SharedConversion DrawbarEditorWidget::s_percussionSwitches{
    .toStored = &drawbarPercussionToStored,
    .toShown = &drawbarPercussionToShown,
    .eachPartDefaults = true,
};

DrawbarEditorWidget::DrawbarEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::DrawbarEditorWidget>())
{
    m_ui->setupUi(this);
}

DrawbarEditorWidget::~DrawbarEditorWidget() = default;

void DrawbarEditorWidget::initialize()
{
    using namespace kyv::PsId::Drawbar;
    // The braces hold the block index that tells the bars apart (bar16 is block 0, bar113 block
    // 8); the percussion row puts both switches on one parameter through s_percussionSwitches.
    setupParts({
        {m_ui->bar1, BarPosition, {4}, 0},
        {m_ui->bar113, BarPosition, {8}, 0},
        {m_ui->bar135, BarPosition, {7}, 0},
        {m_ui->bar2, BarPosition, {3}, 0},
        {m_ui->bar223, BarPosition, {6}, 0},
        {m_ui->bar4, BarPosition, {2}, 0},
        {m_ui->bar513, BarPosition, {5}, 0},
        {m_ui->bar8, BarPosition, {1}, 0},
        {m_ui->bar16, BarPosition, {0}, 0},
        {m_ui->vibratoRate, VibratoRate, {}, 0},
        {m_ui->vibratoDepth, VibratoDepth, {}, 0},
        {.part = m_ui->percussion2nd,
         .id = Percussion,
         .others = {m_ui->percussion3rd},
         .shared = &s_percussionSwitches},
        {m_ui->percussionDecayTime, PercussionDecayTime, {}, 0},
        {m_ui->keyOnClick, KeyonClick, {}, 0},
        {m_ui->keyOffClick, KeyoffClick, {}, 0},
        {m_ui->type, Type, {}, 0},
    });

    // The pattern ".+" matches every key, so this item copies and pastes the whole page.
    addCopyPasteMenuItem(this, QStringLiteral("All Drawbar"), QStringLiteral(".+"));
    addCopyPasteMenuItem(m_ui->barGroupBox, QStringLiteral("All Bar Position"),
                         QStringLiteral("DRAWBAR_BAR_POSITION"));
    // The lookahead matches keys that start with DRAWBAR_ unless BAR follows, which leaves
    // DRAWBAR_BAR_POSITION out.
    addCopyPasteMenuItem(this, QStringLiteral("Excepting Bar"), QStringLiteral("DRAWBAR_(?!BAR)"));
}

void DrawbarEditorWidget::reloadListItems_Substance()
{
    using namespace kyv::PsId::Drawbar;
    PsItemStringTable &table = PsItemStringTable::s_instance;
    // Each text's position is the code the percussion conversions use, so this order must match
    // the switch bits.
    table.assign(
        drawbarListKey(Percussion),
        {QStringLiteral("OFF"), QStringLiteral("2nd"), QStringLiteral("3rd"), QStringLiteral("2nd+3rd")});
    table.assign(drawbarListKey(KeyonClick), {QStringLiteral("OFF"), QStringLiteral("ON")});
    table.assign(drawbarListKey(KeyoffClick), {QStringLiteral("OFF"), QStringLiteral("ON")});
    table.assign(drawbarListKey(Type), {QStringLiteral("Sine"), QStringLiteral("Vintage")});
}

// Makes the page known to the editor page registry.
ZQ_REGISTER_EDITOR_PAGE(DrawbarEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_drawbareditorwidget.cpp"
