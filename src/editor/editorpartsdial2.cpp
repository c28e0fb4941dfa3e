#include "editor/editorpartsdial2.h"

#include "editor/simplefaderlineedit.h"
#include "psdata/wholenumber.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace kyv::ted::gui {

EditorPartsDial2::EditorPartsDial2(QWidget *parent)
    : EditorPartsDial(parent)
    , m_inputBox(std::make_unique<SimpleFaderLineEdit>(this))
{
    // The box is laid over the dial as its child, not a window of its own: in view mode
    // every dial of a page shows its box at once, and a pop-up would take the pointer and
    // keyboard grab, so the last box shown would get every click and key. As a child each
    // box takes only its own input and moves, scrolls and hides with its dial.
    m_undoHoldParts = {this};
    m_hideTimer.setParent(this);
    m_hideTimer.setInterval(500);

    connect(m_inputBox.get(), &SimpleFaderLineEdit::keyPressed, this,
            &EditorPartsDial2::onLineEditKeyPressed);
    connect(m_inputBox.get(), &QLineEdit::editingFinished, this,
            &EditorPartsDial2::onLineEditEditingFinished);
    connect(this, &QAbstractSlider::valueChanged, this, &EditorPartsDial2::onDialValueChanged);
    connect(this, &QAbstractSlider::sliderPressed, this, &EditorPartsDial2::onSliderPressed);
    connect(this, &QAbstractSlider::sliderReleased, this, &EditorPartsDial2::onSliderReleased);
    connect(&m_hideTimer, &QTimer::timeout, this, &EditorPartsDial2::hideLineEdit);
    m_inputBox->installEventFilter(this);
    m_inputBox->hide();
    onDialValueChanged(value());
}

EditorPartsDial2::~EditorPartsDial2()
{
    m_inputBox->removeEventFilter(this);
    disconnect(m_inputBox.get(), nullptr, this, nullptr);
}

void EditorPartsDial2::onDialValueChanged(int value)
{
    m_inputBox->setText(QString::number(value - displayOffset()));
}

void EditorPartsDial2::onLineEditKeyPressed(int key)
{
    if (key == Qt::Key_Up) {
        setValue(value() + 1);
    } else if (key == Qt::Key_Down) {
        setValue(value() - 1);
    } else if (key == Qt::Key_Escape) {
        m_inputBox->clear();
        m_inputBox->clearFocus();
    }
}

void EditorPartsDial2::onLineEditEditingFinished()
{
    // A number past either end of what the dial shows takes that end, however long.
    if (const std::optional<kyv::ted::data::WholeNumber> typed =
            kyv::ted::data::WholeNumber::read(m_inputBox->text(), 10)) {
        const qint64 offset = displayOffset();
        setValue(int(typed->fitted(qint64(minimum()) - offset, qint64(maximum()) - offset) + offset));
    }
    hideLineEdit();
}

void EditorPartsDial2::hideLineEdit()
{
    if (m_viewMode)
        return;
    // The focus goes back to the dial rather than on to the next part of the page.
    if (m_inputBox->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_inputBox->hide();
}

void EditorPartsDial2::placeLineEdit()
{
    const int w = width();
    const int h = m_inputBox->sizeHint().height();
    m_inputBox->setGeometry(QRect(rect().center() - QPoint(w / 2, h / 2), QSize(w, h)));
}

void EditorPartsDial2::showLineEdit()
{
    placeLineEdit();
    onDialValueChanged(value());
    // A child is seen only while its dial is, so a box pinned by view mode also shows on a
    // dial that becomes visible later.
    m_inputBox->show();
    // Opened on its own the box is for typing now; view mode opens every box and leaves
    // the focus where it is.
    if (!m_viewMode)
        m_inputBox->setFocus(Qt::OtherFocusReason);
}

void EditorPartsDial2::performSliderPress()
{
    setSliderDown(true);
    onSliderPressed();
}

void EditorPartsDial2::performSliderRelease()
{
    setSliderDown(false);
    onSliderReleased();
}

void EditorPartsDial2::onSliderPressed()
{
    updateSliderStartValue();
    updateSynchronizedSlidersStartValue();
}

void EditorPartsDial2::onSliderReleased()
{
    finishSliderPressWithStep([this] { emit valueChanged(value()); });
}

void EditorPartsDial2::setViewMode(bool viewMode)
{
    m_viewMode = viewMode;
    if (viewMode)
        showLineEdit();
    else
        hideLineEdit();
}

void EditorPartsDial2::setAppendixContextMenu()
{
    addToContextMenu([this](QMenu *menu) {
        QAction *action = menu->addAction(QStringLiteral("Show Input Box"));
        connect(action, &QAction::triggered, this, &EditorPartsDial2::showLineEdit);
    });
}

bool EditorPartsDial2::undoBufferAppendable()
{
    return checkUndoBufferAppendable();
}

QString EditorPartsDial2::getPreviousPsValue()
{
    const QString start = takeStartValue();
    return start.isNull() ? EditorPartsDial::getPreviousPsValue() : start;
}

void EditorPartsDial2::mousePressEvent(QMouseEvent *event)
{
    UpDownDial::mousePressEvent(event);
    m_hideTimer.stop();
}

void EditorPartsDial2::mouseReleaseEvent(QMouseEvent *event)
{
    UpDownDial::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        m_inputBox->setFocus();
    else
        hideLineEdit();
}

void EditorPartsDial2::wheelEvent(QWheelEvent *event)
{
    UpDownDial::wheelEvent(event);
    m_hideTimer.start();
}

void EditorPartsDial2::resizeEvent(QResizeEvent *event)
{
    EditorPartsDial::resizeEvent(event);
    placeLineEdit();
}

void EditorPartsDial2::keyPressEvent(QKeyEvent *event)
{
    // Keys the box leaves unhandled (Up and Down, which it has already stepped the value
    // with, Page Up, Return ...) come up to its parent, the dial; they end here.
    if (m_inputBox->hasFocus()) {
        event->accept();
        return;
    }
    EditorPartsDial::keyPressEvent(event);
}

void EditorPartsDial2::paintEvent(QPaintEvent *event)
{
    QDial::paintEvent(event);
    QPainter painter(this);
    const QString text = QString::number(value() - displayOffset());
    const QRect textRect = painter.fontMetrics().boundingRect(rect(), Qt::AlignCenter, text);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 128));
    painter.drawEllipse(textRect);
    painter.setPen(QColor(0, 0, 0, 128));
    painter.drawText(rect(), Qt::AlignCenter, text);
}

bool EditorPartsDial2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_inputBox.get() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_inputBox->rect().contains(mouse->position().toPoint())) {
            hideLineEdit();
            return true;
        }
    }
    // A click or key elsewhere closes a box opened on its own (view mode keeps it); the
    // box's own context menu does not.
    if (watched == m_inputBox.get() && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        hideLineEdit();
    return EditorPartsDial::eventFilter(watched, event);
}

}  // namespace kyv::ted::gui

#include "moc_editorpartsdial2.cpp"
