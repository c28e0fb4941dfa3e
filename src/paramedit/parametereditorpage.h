#pragma once

#include "catalogue/psutility.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace kyv::vyro::data {
class AreaSwitchInfo;
}

namespace kyv::ted::gui {
class EditorWidgetBase;
}

namespace kyv::ped::gui {

// One page of a Parameter Edit tab: the editor pages that edit one parameter-set
// category together. The order of m_editorWidgets is the order in which the tab numbers
// their user areas, sends and receives them; the root fills it once and never changes it.
class ParameterEditorPage : public QWidget
{
    Q_OBJECT

public:
    explicit ParameterEditorPage(QWidget *parent = nullptr);
    ~ParameterEditorPage() override;

    // The category's preset names of the current model, the category, and how the
    // keyboard's current area of that category is read and switched (owned by the
    // caller, usually a child of this page).
    void setPsIndividualInfo(kyv::vyro::sysex::PS::Category category, kyv::vyro::data::AreaSwitchInfo *info);

    // A page whose editors are made the first time they are needed: when the page is
    // shown or its editors are asked for (editorWidgets()). `build` fills the page and
    // its editor list; built() follows it.
    void setBuilder(std::function<void()> build);
    bool isBuilt() const { return !m_builder; }
    void ensureBuilt();
    // The editor list, the page built first.
    const QList<kyv::ted::gui::EditorWidgetBase *> &editorWidgets();

    // Filled by the builder of the page; read it through editorWidgets().
    QList<kyv::ted::gui::EditorWidgetBase *> m_editorWidgets;
    QStringList m_presetDataList;
    kyv::vyro::sysex::PS::Category m_category = kyv::vyro::sysex::PS::NoCategory;
    kyv::vyro::data::AreaSwitchInfo *m_areaSwitchInfo = nullptr;
    // The field that shows and edits the data's name in the tab's tool bar; pages whose
    // data has no name leave it null.
    QLineEdit *m_dataNameLineEdit = nullptr;

signals:
    void built();

protected:
    bool event(QEvent *event) override;

private:
    std::function<void()> m_builder;
};

}  // namespace kyv::ped::gui
