#include "toneeditor/pages/drawbareditorwidget.h"

#include "ui_drawbareditorwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "psdata/psitemstringtable.h"

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsItemStringTable;

namespace {

PsItemStringTable::Key drawbarListKey(PS::ParamId id)
{
    return {id.category, id.id};
}

}  // namespace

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
        {m_ui->percussion2nd, Percussion, {}, 0},
        {m_ui->percussion3rd, Percussion, {}, 0},
        {m_ui->percussionDecayTime, PercussionDecayTime, {}, 0},
        {m_ui->keyOnClick, KeyonClick, {}, 0},
        {m_ui->keyOffClick, KeyoffClick, {}, 0},
        {m_ui->type, Type, {}, 0},
    });

    addCopyPasteMenuItem(this, QStringLiteral("All Drawbar"), QStringLiteral(".+"));
    addCopyPasteMenuItem(m_ui->barGroupBox, QStringLiteral("All Bar Position"),
                         QStringLiteral("DRAWBAR_BAR_POSITION"));
    addCopyPasteMenuItem(this, QStringLiteral("Excepting Bar"), QStringLiteral("DRAWBAR_(?!BAR)"));
}

void DrawbarEditorWidget::reloadListItems_Substance()
{
    using namespace kyv::PsId::Drawbar;
    PsItemStringTable &table = PsItemStringTable::s_instance;
    table.assign(
        drawbarListKey(Percussion),
        {QStringLiteral("OFF"), QStringLiteral("2nd"), QStringLiteral("3rd"), QStringLiteral("2nd+3rd")});
    table.assign(drawbarListKey(KeyonClick), {QStringLiteral("OFF"), QStringLiteral("ON")});
    table.assign(drawbarListKey(KeyoffClick), {QStringLiteral("OFF"), QStringLiteral("ON")});
    table.assign(drawbarListKey(Type), {QStringLiteral("Sine"), QStringLiteral("Vintage")});
}

bool DrawbarEditorWidget::isPercussionSwitch(const QWidget *part) const
{
    return part == m_ui->percussion2nd || part == m_ui->percussion3rd;
}

void DrawbarEditorWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    if (isPercussionSwitch(part)) {
        // Both switches address one parameter: the stored value is the pair of states,
        // never the string the switch itself asked for.
        const QStringList list =
            PsItemStringTable::s_instance.getList(drawbarListKey(PsId::Drawbar::Percussion));
        const int index = (m_ui->percussion2nd->isOn() ? 1 : 0) + (m_ui->percussion3rd->isOn() ? 2 : 0);
        if (index < list.size())
            value = list.at(index);
    }
    EditorWidgetBase::setPsDataValueFromParts(part, value);
}

void DrawbarEditorWidget::reloadWidget(EditorPartsMixin *part)
{
    QWidget *widget = part ? part->asWidget() : nullptr;
    if (!isPercussionSwitch(widget)) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    const QStringList list = PsItemStringTable::s_instance.getList(drawbarListKey(PsId::Drawbar::Percussion));
    int position = list.indexOf(getPsData(part));
    if (position < 0)
        position = 0;  // the parameter's default, both off
    if (widget == m_ui->percussion2nd)
        m_ui->percussion2nd->setOnOff(position & 1);
    else
        m_ui->percussion3rd->setOnOff(position & 2);
}

ZQ_REGISTER_EDITOR_PAGE(DrawbarEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_drawbareditorwidget.cpp"
