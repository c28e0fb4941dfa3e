/*
 * Implements the split editor. initialize builds a scale and five handles inside a scrolled inner
 * widget whose width follows the editor's width times the magnification. Each handle's bar changes
 * arrive here, are tagged with the split number and re-emitted. After any handle's range update,
 * the editor recomputes every split's limits from all bars' positions, so neighbouring splits
 * bound each other. The resolution turns normalised positions into point numbers, and the valid
 * resolution marks where each track's valid part ends.
 */
#include "editor/splitpointeditor.h"

#include "editor/splitpointbar.h"
#include "editor/splitpointhandle.h"
#include "editor/splitpointlayout.h"
#include "editor/splitpointscale.h"

#include <QToolTip>
#include <QVBoxLayout>

namespace kyv::ted::gui {

SplitPointEditor::SplitPointEditor(QWidget *parent)
    : QScrollArea(parent)
    , m_scale(new SplitPointScale(this))
{
}

void SplitPointEditor::initialize()
{
    // Repeated calls do nothing.
    if (widget())
        return;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner = new QWidget(this);
    setWidget(inner);
    auto *layout = new QVBoxLayout(inner);
    layout->setSpacing(6);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->addWidget(m_scale);
    for (int i = 0; i < SplitCount; ++i) {
        auto *handle = new SplitPointHandle(this);
        layout->addWidget(handle);
        // Read back in onSplitPointChanged to number the split.
        handle->setProperty("SPLIT_NUMBER", i);
        m_handles.append(handle);
        connect(handle, &SplitPointHandle::positionInfoUpdated, this,
                &SplitPointEditor::updateAllHandlePositionInfo);
        connect(handle, &SplitPointHandle::pointChanged, this, &SplitPointEditor::onSplitPointChanged);
        connect(handle, &SplitPointHandle::toolTipRequired, this, &SplitPointEditor::showPointToolTip);
        connect(handle, &SplitPointHandle::mouseButtonStateChanged, this,
                &SplitPointEditor::onHandleMouseButtonStateChanged);
    }
    resizeInnerWidget();
}

void SplitPointEditor::setResolution(unsigned resolution)
{
    m_resolution = resolution;
    m_scale->setResolution(resolution);
    update();
}

void SplitPointEditor::setValidResolution(unsigned validResolution)
{
    // Without a resolution the valid fraction has no meaning.
    if (m_resolution == 0)
        return;
    m_validResolution = validResolution;
    // Resolution 1000 with valid resolution 750 puts the valid line at 0.75 of each track's width.
    const double line = double(validResolution) / m_resolution;
    for (SplitPointHandle *handle : std::as_const(m_handles))
        handle->setValidLine(line);
    m_scale->setValidLine(line);
}

double SplitPointEditor::getPointAppended(double pos, qint64 n) const
{
    return SplitPointLayout::pointAppended(pos, n, m_resolution);
}

double SplitPointEditor::fromPoint(qint64 point) const
{
    return SplitPointLayout::fromPoint(point, m_resolution);
}

void SplitPointEditor::updateAllHandlePositionWithMinMax()
{
    if (m_resolution == 0 || m_validResolution == 0)
        return;
    QList<SplitPointPositions> points;
    for (SplitPointHandle *handle : std::as_const(m_handles)) {
        SplitPointPositions p;
        p.start = handle->bar(SplitPointType::Start)->pos();
        p.loop = handle->bar(SplitPointType::Loop)->pos();
        p.end = handle->bar(SplitPointType::End)->pos();
        points.append(p);
    }
    // Positions handed to the callback go through setNewPos, which emits each one outward and sets
    // off a guarded limit update. The final call refreshes the limits once the whole layout is in
    // place.
    SplitPointLayout::forceLayout(points, m_resolution, m_validResolution,
                                  [this](int split, SplitPointType::E type, double value) {
                                      m_handles.at(split)->bar(type)->setNewPos(value);
                                  });
    updateAllHandlePositionInfo();
}

void SplitPointEditor::setContentsEnables(bool enabled)
{
    for (SplitPointHandle *handle : std::as_const(m_handles))
        handle->setEnabled(enabled);
    m_scale->setEnabled(enabled);
}

void SplitPointEditor::setSplitPoint(unsigned splitNumber, SplitPointType::E type, double value)
{
    // Out-of-range splits and unknown types are ignored. The value is not clamped and is echoed
    // back through splitPointChanged.
    if (splitNumber >= unsigned(m_handles.size()))
        return;
    if (type != SplitPointType::Start && type != SplitPointType::Loop && type != SplitPointType::End)
        return;
    m_handles.at(splitNumber)->setPos(type, value);
}

void SplitPointEditor::setMagnification(double m)
{
    m_magnification = m;
    resizeInnerWidget();
}

void SplitPointEditor::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    resizeInnerWidget();
}

void SplitPointEditor::resizeInnerWidget()
{
    QWidget *inner = widget();
    if (!inner)
        return;
    // Width 500 at magnification 2 gives 990, never below 0. The height is the inner widget's
    // minimum, since vertical scrolling is off.
    inner->setFixedWidth(qMax(0, static_cast<int>(width() * m_magnification - 10)));
    inner->setFixedHeight(inner->minimumSizeHint().height());
    inner->update();
}

void SplitPointEditor::updateAllHandlePositionInfo()
{
    // Each handle's updatePositionInfo emits positionInfoUpdated, which calls back here; the flag
    // stops that recursion.
    if (m_updating)
        return;
    m_updating = true;
    QList<SplitPointPositions> points;
    for (SplitPointHandle *handle : std::as_const(m_handles)) {
        SplitPointPositions p;
        p.start = handle->bar(SplitPointType::Start)->pos();
        p.loop = handle->bar(SplitPointType::Loop)->pos();
        p.end = handle->bar(SplitPointType::End)->pos();
        points.append(p);
    }
    // One range per split, in handle order, computed from every bar's current position.
    const QList<SplitPointLayout::Range> limits = SplitPointLayout::splitLimits(points, m_resolution);
    for (int i = 0; i < m_handles.size(); ++i)
        m_handles.at(i)->updatePositionInfo(limits.at(i).min, limits.at(i).max);
    m_updating = false;
}

void SplitPointEditor::onSplitPointChanged(SplitPointType::E type, double value)
{
    auto *handle = qobject_cast<SplitPointHandle *>(sender());
    if (!handle)
        return;
    bool ok = false;
    const unsigned split = handle->property("SPLIT_NUMBER").toUInt(&ok);
    if (!ok)
        return;
    emit splitPointChanged(split, type, value);
    emit splitPointChanged(split, int(type), value);
}

void SplitPointEditor::showPointToolTip(QPoint globalPos, double pos)
{
    if (m_resolution == 0)
        return;
    // Shows the point number: resolution 1000 and position 0.2504 give 250.
    QToolTip::showText(globalPos, QString::number(qRound(m_resolution * pos)));
}

void SplitPointEditor::onHandleMouseButtonStateChanged(SplitPointType::E type, bool down)
{
    // The list index equals the split number, since handles were appended in that order.
    const int index = m_handles.indexOf(qobject_cast<SplitPointHandle *>(sender()));
    if (index < 0)
        return;
    emit mouseButtonStateChanged(unsigned(index), type, down);
}

}  // namespace kyv::ted::gui

#include "moc_splitpointeditor.cpp"
