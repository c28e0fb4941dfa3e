#include "editors/dsp/dspparameter7unitwidget.h"

#include "ui_dspparameter7unitwidget.h"

#include "editor/editorpartsdial2.h"
#include "editor/editorscopedguards.h"
#include "editor/lookupcombobox.h"
#include "editors/dsp/dspeditorwidget.h"
#include "psdata/dspalgorithm.h"
#include "psdata/dspparameter.h"
#include "psdata/dspparametertype.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psdatacontainerguards.h"
#include "psdata/psitemstringtable.h"

namespace kyv::ted::gui {

DspParameter7UnitWidget::DspParameter7UnitWidget(int index, DspEditorWidget *editor)
    : EditorWidgetBase(editor ? editor->newUnitParent() : nullptr)
    , m_ui(std::make_unique<Ui::DspParameter7UnitWidget>())
    , m_index(index)
    , m_editor(editor)
{
    m_ui->setupUi(this);
}

DspParameter7UnitWidget::~DspParameter7UnitWidget() = default;

EditorWidgetBase::Category DspParameter7UnitWidget::category() const
{
    return m_editor->category();
}

void DspParameter7UnitWidget::initialize()
{
    const kyv::vyro::sysex::PS::ParamId id = m_editor->parameter7Id();
    // The value box has a list only while the parameter has named values; a plain
    // parameter shows its dial and keeps the box empty and hidden.
    setupParts({
        {.part = m_ui->comboBox, .id = id, .block = {}, .index = m_index, .listOptional = true},
        {m_ui->fader, id, {}, m_index},
    });
    m_ui->comboBase->hide();
    // One drag of a rotary value dial moves this element too: the dial's step waits for
    // the drag so that both land in one undo step.
    m_ui->fader->m_undoHoldParts = {m_editor->rotarySwOffValueDial(), m_editor->rotarySwOnValueDial()};
}

void DspParameter7UnitWidget::reload()
{
    EditorWidgetBase::reload();
}

void DspParameter7UnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    EditorWidgetBase::setPsDataValueFromParts(part, value);
}

bool DspParameter7UnitWidget::isShownAndEnabled(QWidget *widget) const
{
    return widget && widget->isVisibleTo(const_cast<DspParameter7UnitWidget *>(this)) && widget->isEnabled();
}

void DspParameter7UnitWidget::reloadWidget(EditorPartsMixin *part)
{
    if (part && isShownAndEnabled(part->asWidget()))
        EditorWidgetBase::reloadWidget(part);
}

void DspParameter7UnitWidget::reloadListItems_Substance()
{
    // The value list the box gets next is this element's under the stored algorithm.
    kyv::ted::data::PsItemStringTable::s_instance.setDelegateMode({category(), m_editor->parameter7Id()},
                                                                  container(), {}, m_index);
}

EditorPartsMixin *DspParameter7UnitWidget::currentParameterParts() const
{
    if (isShownAndEnabled(m_ui->comboBox))
        return m_ui->comboBox;
    if (isShownAndEnabled(m_ui->fader))
        return m_ui->fader;
    return nullptr;
}

bool DspParameter7UnitWidget::isValid() const
{
    return m_ui->name->isVisibleTo(m_ui->base);
}

QString DspParameter7UnitWidget::getDefaultValueFromParts(EditorPartsMixin *part)
{
    const int i = int(getPsIndexFromParts(part ? part->asWidget() : nullptr));
    unsigned int d = 0;
    const kyv::ted::data::DspAlgorithm *algorithm = m_editor->currentAlgorithm();
    if (algorithm && i >= 0 && i < algorithm->parameters().parameters7().size()) {
        const kyv::ted::data::DspParameter7 &parameter = algorithm->parameters().parameters7().at(i);
        const kyv::ted::data::DspParameterType *type = parameter.type();
        // The same PS value as the delegate's default: a named value's default is a
        // list position counted from the minimum.
        if (type && type->hasStringValue())
            d = unsigned(type->userValueToMidiValue(parameter.defaultValue() - parameter.minimum()));
        else
            d = unsigned(parameter.defaultValue());
    }
    if (!container())
        return QString::number(d);
    return container()->psValueToString(category(), m_editor->parameter7Id(), d, {}, unsigned(m_index));
}

void DspParameter7UnitWidget::assignDspParameterInfo(const kyv::ted::data::DspParameter *parameter,
                                                     bool setDefault)
{
    if (!parameter) {
        m_ui->comboBase->hide();
        m_ui->faderBase->hide();
        m_ui->name->hide();
        return;
    }
    m_ui->name->show();
    setEnabled(true);
    m_ui->name->setText(parameter->name());
    const kyv::ted::data::DspParameterType *type = parameter->type();
    if (type && type->hasStringValue()) {
        m_ui->comboBase->show();
        m_ui->faderBase->hide();
        const kyv::ted::data::PsItemStringTable::Key key(category(), m_editor->parameter7Id());
        auto &table = kyv::ted::data::PsItemStringTable::s_instance;
        table.setDelegateMode(key, container(), {}, m_index);
        {
            // The box passes other entries while it is refilled; none of them is a value.
            ContainerLock lock(container());
            m_ui->comboBox->assignItemList(table.getList(key));
        }
        if (setDefault) {
            const int position = parameter->defaultValue() - parameter->minimum();
            // A box that shows the default already (the previous algorithm's value of
            // that name) makes no change of its own: the default is stored and sent as
            // a choice of it would be.
            if (m_ui->comboBox->currentIndex() == position)
                emit m_ui->comboBox->psDataChangeRequired(m_ui->comboBox->itemText(position));
            else
                m_ui->comboBox->setCurrentIndex(position);
        }
    } else {
        m_ui->faderBase->show();
        m_ui->comboBase->hide();
        m_ui->fader->setMinimum(parameter->minimum());
        m_ui->fader->setMaximum(parameter->maximum());
        m_ui->fader->setDefaultValue(parameter->defaultValue());
        m_ui->fader->setDisplayOffset(parameter->offset());
        m_ui->fader->updateMoveRange();
        if (setDefault) {
            // The same for a fader at the default's position already.
            if (m_ui->fader->value() == parameter->defaultValue())
                emit m_ui->fader->psDataChangeRequired(QString::number(parameter->defaultValue()));
            else
                m_ui->fader->setValue(parameter->defaultValue());
        }
    }
}

}  // namespace kyv::ted::gui

#include "moc_dspparameter7unitwidget.cpp"
