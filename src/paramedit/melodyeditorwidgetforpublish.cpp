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
        {m_ui->vibModDepth, MelodyId::LfoVibModDepth, {}, 0},
        {m_ui->vibAfterDepth, MelodyId::LfoVibAfterDepth, {}, 0},
    });
    // Narrowing the range moves a dial below 64; with the container locked that move
    // stores nothing.
    ContainerLock lock(container());
    for (EditorPartsDial2 *dial : {m_ui->vibModDepth, m_ui->vibAfterDepth}) {
        dial->setMinimum(MELODY_DEPTH_FLOOR);
        dial->setDisplayOffset(MELODY_DEPTH_FLOOR);
        dial->updateMoveRange();
    }
}

void MelodyEditorWidgetForPublish::assignToneEditorWidget(ToneEditorWidget *tonePage)
{
    if (!tonePage)
        return;
    QWidget *box = m_ui->toneBase;
    delete box->layout();
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tonePage->commonBase());
    box->resize(box->minimumSizeHint());
}

ZQ_REGISTER_EDITOR_PAGE(MelodyEditorWidgetForPublish)

}  // namespace kyv::ted::gui

#include "moc_melodyeditorwidgetforpublish.cpp"
