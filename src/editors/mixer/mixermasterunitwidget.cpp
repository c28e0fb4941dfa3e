/*
 * Binds the master strip's volume and pan to the performance's master parameters. Unlike the ext
 * strip, it fills no lists of its own.
 */
#include "editors/mixer/mixermasterunitwidget.h"

#include "ui_mixermasterunitwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"

namespace kyv::ted::gui {

MixerMasterUnitWidget::MixerMasterUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::MixerMasterUnitWidget>())
{
    m_ui->setupUi(this);
}

MixerMasterUnitWidget::~MixerMasterUnitWidget() = default;

void MixerMasterUnitWidget::initialize()
{
    // Both entries use an empty block and index 0.
    setupParts({
        {m_ui->volume, kyv::PsId::Patch::SgMasterVolume, {}, 0},
        {m_ui->pan, kyv::PsId::Patch::SgMasterPan, {}, 0},
    });
}

ZQ_REGISTER_EDITOR_UNIT_OF(MixerMasterUnitWidget, MixerEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_mixermasterunitwidget.cpp"
