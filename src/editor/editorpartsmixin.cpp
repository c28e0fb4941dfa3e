#include "editor/editorpartsmixin.h"

#include "editor/editorwidgetbase.h"
#include "psdata/psdatacontainer.h"

#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace kyv::ted::gui {


EditorPartsMixin::EditorPartsMixin()
    : m_contextMenu(std::make_unique<QMenu>())
{
}

EditorPartsMixin::~EditorPartsMixin() = default;

void EditorPartsMixin::setViewMode(bool)
{
}

bool EditorPartsMixin::defaultable()
{
    return true;
}

QString EditorPartsMixin::getPsData(const data::PsDataContainer *container)
{
    const QVariant id = asWidget()->property("PSID");
    if (!id.isValid() || id.isNull() || !container)
        return QString();
    return container->getData(id.toUInt(), getPsBlock(), asWidget()->property("PSINDEX").toUInt());
}

void EditorPartsMixin::setValueToPsData(data::PsDataContainer *container, QString value)
{
    if (!container)
        return;
    QWidget *w = asWidget();
    container->setData(value, w->property("PSID").toUInt(), getPsBlock(), w->property("PSINDEX").toUInt(), true);
}

void EditorPartsMixin::setAppendixContextMenu()
{
}

bool EditorPartsMixin::undoBufferAppendable()
{
    return true;
}

QString EditorPartsMixin::getPreviousPsValue()
{
    if (!m_ownerPage || !m_ownerPage->container())
        return QString();
    const data::PsDataContainer *container = m_ownerPage->container();
    QWidget *w = asWidget();
    return container->getData(
        container->getKey(w->property("PSID").toUInt(), getPsBlock(), w->property("PSINDEX").toUInt()));
}

bool EditorPartsMixin::undoable() const
{
    return true;
}

QVector<unsigned short> EditorPartsMixin::getPsBlock()
{
    QVector<unsigned short> block;
    const QVariantList list = asWidget()->property("PSBLOCK").toList();
    block.reserve(list.size());
    for (const QVariant &v : list)
        block.append(static_cast<unsigned short>(v.toUInt()));
    return block;
}

void EditorPartsMixin::setPsBlock(QVector<unsigned short> block)
{
    QVariantList list;
    list.reserve(block.size());
    for (unsigned short b : block)
        list.append(int(b));
    asWidget()->setProperty("PSBLOCK", list);
}

}  // namespace kyv::ted::gui
