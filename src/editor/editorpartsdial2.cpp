#include "editor/editorpartsdial2.h"

#include "editor/simplefaderlineedit.h"
#include "editor/typednumber.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace kyv::ted::gui {

EditorPartsDial2::EditorPartsDial2(QWidget *parent)
    : EditorPartsDial(parent)
    , m_inputBox(std::make_unique<SimpleFaderLineEdit>())
{
    m_inputBox->setWindowFlags(Qt::Popup);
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
    if (const std::optional<TypedNumber> typed = TypedNumber::read(m_inputBox->text(), 10)) {
        const qint64 offset = displayOffset();
        setValue(int(typed->fitted(qint64(minimum()) - offset, qint64(maximum()) - offset) + offset));
    }
    hideLineEdit();
}

void EditorPartsDial2::hideLineEdit()
{
    if (m_viewMode)
        return;
    m_inputBox->hide();
}

void EditorPartsDial2::showLineEdit()
{
    const int w = width();
    const int h = m_inputBox->sizeHint().height();
    m_inputBox->resize(w, h);
    m_inputBox->move(mapToGlobal(rect().center()) - QPoint(w / 2, h / 2));
    onDialValueChanged(value());
    if (isVisible())
        m_inputBox->show();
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
    return EditorPartsDial::eventFilter(watched, event);
}

}  // namespace kyv::ted::gui

#include "moc_editorpartsdial2.cpp"
