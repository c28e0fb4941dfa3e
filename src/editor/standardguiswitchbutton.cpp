/*
 * Builds the two-way switch from a designer form: the upper button is side 1, and the right and
 * under buttons both serve as side 2, with only the one matching the orientation shown. Each
 * button click becomes a side signal, and each side signal re-reads which button is checked to set
 * the state and emit stateChanged.
 */
#include "editor/standardguiswitchbutton.h"

#include "ui_standardguiswitchbutton.h"

namespace kyv {

StandardGuiSwitchButton::StandardGuiSwitchButton(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::StandardGuiSwitchButton>())
{
    m_ui->setupUi(this);
    connect(m_ui->upper, &QToolButton::clicked, this, &StandardGuiSwitchButton::side1Pushed);
    connect(m_ui->right, &QToolButton::clicked, this, &StandardGuiSwitchButton::side2Pushed);
    connect(m_ui->under, &QToolButton::clicked, this, &StandardGuiSwitchButton::side2Pushed);
    connect(this, &StandardGuiSwitchButton::side1Pushed, this, &StandardGuiSwitchButton::setStateByButton);
    connect(this, &StandardGuiSwitchButton::side2Pushed, this, &StandardGuiSwitchButton::setStateByButton);
    // Placing the buttons also shows under and hides right for the default vertical orientation;
    // clicking upper then sets state 0 through the usual signal path.
    setReverse(false);
    setState(0);
}

StandardGuiSwitchButton::~StandardGuiSwitchButton() = default;

QToolButton *StandardGuiSwitchButton::rightButton() const
{
    return m_ui->right;
}

QToolButton *StandardGuiSwitchButton::underButton() const
{
    return m_ui->under;
}

QToolButton *StandardGuiSwitchButton::side2Button() const
{
    return m_orientation == Qt::Horizontal ? m_ui->right : m_ui->under;
}

void StandardGuiSwitchButton::setStateByButton()
{
    // Any checked button other than upper counts as side 2.
    m_state = m_ui->upper->isChecked() ? 0 : 1;
    emit stateChanged(m_state);
}

void StandardGuiSwitchButton::setState(int state)
{
    // Values other than 0 and 1 are ignored; clicking instead of setting the field makes the usual
    // signals and stateChanged fire.
    if (state == 0)
        m_ui->upper->click();
    else if (state == 1)
        side2Button()->click();
}

void StandardGuiSwitchButton::setOrientation(Qt::Orientation orientation)
{
    // Stored first, because side2Button reads it.
    m_orientation = orientation;
    QToolButton *shown = side2Button();
    QToolButton *hidden = shown == m_ui->right ? m_ui->under : m_ui->right;
    shown->setVisible(true);
    hidden->setVisible(false);
    if (hidden->isChecked()) {
        // Exclusive buttons cannot be unchecked directly; checking the shown one moves it.
        shown->setChecked(true);
    }
}

void StandardGuiSwitchButton::setDisplayText(const QString &side1, const QString &side2)
{
    m_ui->upper->setText(side1);
    m_ui->right->setText(side2);
    m_ui->under->setText(side2);
}

void StandardGuiSwitchButton::setReverse(bool reverse)
{
    m_ui->gridLayout->removeWidget(m_ui->upper);
    m_ui->gridLayout->removeWidget(m_ui->right);
    m_ui->gridLayout->removeWidget(m_ui->under);
    // Reversing swaps the rows: upper and right move to row 1 and under to row 0, then the
    // visibility for the orientation is applied again.
    const int upperRow = reverse ? 1 : 0;
    const int underRow = reverse ? 0 : 1;
    m_ui->gridLayout->addWidget(m_ui->upper, upperRow, 0);
    m_ui->gridLayout->addWidget(m_ui->right, upperRow, 1);
    m_ui->gridLayout->addWidget(m_ui->under, underRow, 0);
    setOrientation(m_orientation);
}

}  // namespace kyv

#include "moc_standardguiswitchbutton.cpp"
