/*
 * A page holding a tab's editors for one category, built lazily: the stored builder runs once, on
 * the first show event or the first request for the editor list, and built() is emitted after it.
 * setPsIndividualInfo records the category, its preset names on the current keyboard and the area
 * switch info.
 */
#include "paramedit/parametereditorpage.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "psdata/areaswitchinfo.h"

#include <QEvent>

#include <utility>

namespace kyv::ped::gui {

ParameterEditorPage::ParameterEditorPage(QWidget *parent) : QWidget(parent)
{
}

ParameterEditorPage::~ParameterEditorPage() = default;

void ParameterEditorPage::setPsIndividualInfo(kyv::vyro::sysex::PS::Category category,
                                              kyv::vyro::data::AreaSwitchInfo *info)
{
    using kyv::vyro::data::DataCategory;
    using kyv::vyro::data::KeyboardInfo;
    // The preset names come from the keyboard current at this call; a later model change needs
    // another call.
    m_presetDataList = KeyboardInfo::sm_nowKeyboard->getPresetDataList(DataCategory::fromPsId(category, 0));
    m_category = category;
    m_areaSwitchInfo = info;
}

void ParameterEditorPage::setBuilder(std::function<void()> build)
{
    m_builder = std::move(build);
}

void ParameterEditorPage::ensureBuilt()
{
    // No builder means none was set, it was cleared, or it has already run: nothing to do.
    if (!m_builder)
        return;
    // Taken first: whatever the build asks of the page finds it built.
    const std::function<void()> build = std::exchange(m_builder, nullptr);
    build();
    // Emitted after the build, so listeners find the editor list filled.
    emit built();
}

const QList<kyv::ted::gui::EditorWidgetBase *> &ParameterEditorPage::editorWidgets()
{
    ensureBuilt();
    return m_editorWidgets;
}

bool ParameterEditorPage::event(QEvent *event)
{
    // Every show checks, but only the first one still finds a builder to run.
    if (event->type() == QEvent::Show)
        ensureBuilt();
    return QWidget::event(event);
}

}  // namespace kyv::ped::gui

#include "moc_parametereditorpage.cpp"
