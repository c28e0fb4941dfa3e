/*
 * Default behaviour shared by the parts. A part reads and writes its value in a container through
 * a bound PsAddress when that address is valid, and otherwise through the widget's PSID, PSBLOCK
 * and PSINDEX properties. bindAddress fills in both, and setPsBlock and setPsIndex keep them in
 * step. The context menu is built lazily from fillers queued before its first use.
 */
#include "editor/editorpartsmixin.h"

#include "editor/editorwidgetbase.h"
#include "psdata/psdatacontainer.h"

#include <QMenu>

#include <QVariant>
#include <QWidget>
#include <utility>

namespace kyv::ted::gui {

EditorPartsMixin::EditorPartsMixin() = default;

EditorPartsMixin::~EditorPartsMixin() = default;

void EditorPartsMixin::setViewMode(bool) { }

bool EditorPartsMixin::defaultable()
{
    return true;
}

QString EditorPartsMixin::getPsData(const data::PsDataContainer *container)
{
    // A valid address takes precedence; the properties are read only without one.
    if (m_address.isValid())
        return container ? container->getData(m_address) : QString();
    const QVariant id = asWidget()->property("PSID");
    // A widget that has no PSID property reads as an empty string.
    if (!id.isValid() || id.isNull() || !container)
        return QString();
    return container->getData(id.toUInt(), getPsBlock(), asWidget()->property("PSINDEX").toUInt());
}

void EditorPartsMixin::setValueToPsData(data::PsDataContainer *container, QString value)
{
    if (!container)
        return;
    if (m_address.isValid()) {
        container->setData(value, m_address, true);
        return;
    }
    QWidget *w = asWidget();
    container->setData(value, w->property("PSID").toUInt(), getPsBlock(), w->property("PSINDEX").toUInt(),
                       true);
}

void EditorPartsMixin::setAppendixContextMenu() { }

QMenu *EditorPartsMixin::contextMenu() const
{
    // Built on first use. Fillers added before that run once, in the order they were added;
    // std::exchange empties the queue so they cannot run again.
    if (!m_contextMenu) {
        m_contextMenu = std::make_unique<QMenu>();
        const QList<std::function<void(QMenu *)>> fillers = std::exchange(m_menuFillers, {});
        for (const auto &fill : fillers)
            fill(m_contextMenu.get());
    }
    return m_contextMenu.get();
}

void EditorPartsMixin::addToContextMenu(std::function<void(QMenu *)> fill)
{
    // Once the menu exists, a new filler is applied to it right away instead of being queued.
    if (m_contextMenu)
        fill(m_contextMenu.get());
    else
        m_menuFillers.append(std::move(fill));
}

bool EditorPartsMixin::undoBufferAppendable()
{
    return true;
}

QString EditorPartsMixin::getPreviousPsValue()
{
    // A part with no owner page has no previous value and returns an empty string.
    if (!m_ownerPage)
        return QString();
    return storedValueIn(m_ownerPage->container());
}

QString EditorPartsMixin::storedValueIn(const data::PsDataContainer *container)
{
    if (!container)
        return QString();
    // The address is used only for a container of its own category; any other container is read
    // through the key built from the properties. isExact chooses between the full address and its
    // key.
    if (m_address.isValid() && m_address.category() == container->category())
        return m_address.isExact() ? container->getData(m_address) : container->getData(m_address.key());
    QWidget *w = asWidget();
    return container->getData(
        container->getKey(w->property("PSID").toUInt(), getPsBlock(), w->property("PSINDEX").toUInt()));
}

void EditorPartsMixin::bindAddress(const data::PsAddress &address)
{
    m_address = address;
    QWidget *w = asWidget();
    w->setProperty("PSID", address.id());
    w->setProperty("PSINDEX", int(address.index()));
    QVariantList list;
    list.reserve(address.block().size());
    // Stored as a list of ints, which getPsBlock converts back.
    for (unsigned short b : address.block())
        list.append(int(b));
    w->setProperty("PSBLOCK", list);
}

bool EditorPartsMixin::undoable() const
{
    return true;
}

QVector<unsigned short> EditorPartsMixin::getPsBlock()
{
    if (m_address.isValid())
        return m_address.block();
    QVector<unsigned short> block;
    const QVariantList list = asWidget()->property("PSBLOCK").toList();
    block.reserve(list.size());
    for (const QVariant &v : list)
        block.append(static_cast<unsigned short>(v.toUInt()));
    return block;
}

void EditorPartsMixin::setPsBlock(QVector<unsigned short> block)
{
    // The property is written even when an address is bound, so both views of the block agree.
    if (m_address.isValid())
        m_address.setBlock(block);
    QVariantList list;
    list.reserve(block.size());
    for (unsigned short b : block)
        list.append(int(b));
    asWidget()->setProperty("PSBLOCK", list);
}

void EditorPartsMixin::setPsIndex(uint index)
{
    if (m_address.isValid())
        m_address.setIndex(index);
    // As with the block, the property always follows, so a later read through either path sees
    // this index.
    asWidget()->setProperty("PSINDEX", int(index));
}

}  // namespace kyv::ted::gui
