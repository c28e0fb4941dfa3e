/*
 * Builds the melody tone page from its form: initialize binds each form control to its melody
 * parameter, two vibrato depths on a dial range that starts at the centre value, and
 * assignToneEditorWidget moves the companion tone page's common box into this page's tone box. The
 * page holds its form through m_ui, made and set up in the constructor.
 */
#include "paramedit/melodyeditorwidgetforpublish.h"

#include "ui_melodyeditorwidgetforpublish.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editor/editorscopedguards.h"
#include "editors/tone/toneeditorwidget.h"

#include <QVBoxLayout>

namespace kyv::ted::gui {

namespace {

// The modulation and after-touch depths are centred at 64 and only go up from there.
constexpr int MELODY_DEPTH_FLOOR = 64;
// Their dials run from there to the top and show 0 at the centre.
const EditorWidgetBase::DialRange melodyDepthRange{MELODY_DEPTH_FLOOR, 127, MELODY_DEPTH_FLOOR};

}  // namespace

MelodyEditorWidgetForPublish::MelodyEditorWidgetForPublish(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::MelodyEditorWidgetForPublish>())
{
    m_ui->setupUi(this);
}

MelodyEditorWidgetForPublish::~MelodyEditorWidgetForPublish() = default;

void MelodyEditorWidgetForPublish::initialize()
{
    namespace MelodyId = kyv::PsId::Melody;
    // Each entry pairs a form control with its parameter id; the ten plain entries give an empty
    // range and 0, and the last two use designated initializers to point at melodyDepthRange, a
    // namespace-scope constant whose address stays valid for the program's life.
    setupParts({
        {m_ui->atkTime, MelodyId::EditAttackTime, {}, 0},
        {m_ui->relTime, MelodyId::EditReleaseTime, {}, 0},
        {m_ui->cutoff, MelodyId::EditCutoffFreq, {}, 0},
        {m_ui->vibType, MelodyId::EditVibratoType, {}, 0},
        {m_ui->vibDepth, MelodyId::EditVibratoDepth, {}, 0},
        {m_ui->vibRate, MelodyId::EditVibratoSpeed, {}, 0},
        {m_ui->vibDelay, MelodyId::EditVibratoDelay, {}, 0},
        {m_ui->octShift, MelodyId::EditOctaveShift, {}, 0},
        {m_ui->touchSense, MelodyId::EditTouchSense, {}, 0},
        {m_ui->vibAutoRise, MelodyId::LfoVibAutoRise, {}, 0},
        {.part = m_ui->vibModDepth, .id = MelodyId::LfoVibModDepth, .range = &melodyDepthRange},
        {.part = m_ui->vibAfterDepth, .id = MelodyId::LfoVibAfterDepth, .range = &melodyDepthRange},
    });
}

void MelodyEditorWidgetForPublish::assignToneEditorWidget(ToneEditorWidget *tonePage)
{
    // A null tone page leaves the tone box as the form made it.
    if (!tonePage)
        return;
    QWidget *box = m_ui->toneBase;
    // A widget holds one layout, so the form's layout is deleted before the new column is
    // installed on the box; the widgets it managed stay children of the box.
    delete box->layout();
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    // The tone page's common box is reparented into this page's tone box; the rest of the tone
    // page stays where it is.
    column->addWidget(tonePage->commonBase());
    // The box is shrunk to what the moved common box needs.
    box->resize(box->minimumSizeHint());
}

ZQ_REGISTER_EDITOR_PAGE(MelodyEditorWidgetForPublish)

}  // namespace kyv::ted::gui

#include "moc_melodyeditorwidgetforpublish.cpp"
