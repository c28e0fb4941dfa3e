#include "editor/lookupcombobox.h"

#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>

namespace kyv::ted::gui {

LookupComboBox::LookupComboBox(QWidget *parent)
    : EditorPartsComboBox(parent)
{
    // The same as setEditable(true), without making the pop-up list now (see
    // showPopup): the list is made, with the editable box's look, when it first opens.
    auto *edit = new QLineEdit(this);
    edit->setPalette(palette());
    // A box given a line edit without a completer makes one over its whole list, only
    // for it to be removed below: an empty one stands in.
    edit->setCompleter(new QCompleter(edit));
    setLineEdit(edit);
    setInsertPolicy(QComboBox::NoInsert);
    // Our own list does the searching; inline completion would fight it.
    setCompleter(nullptr);

    connect(this, &QComboBox::editTextChanged, this, &LookupComboBox::changeSearchText);
}

void LookupComboBox::createCandidateList()
{
    if (m_candidateList)
        return;
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(model());
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setFilterKeyColumn(0);
    m_proxy->setFilterRole(Qt::DisplayRole);

    m_candidateList = new QListView(this);
    m_candidateList->setWindowFlags(Qt::Popup);
    if (m_widgetFontSet)
        m_candidateList->setFont(font());
    m_candidateList->setModel(m_proxy);
    m_candidateList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_candidateList->setFocusProxy(this);
    m_candidateList->installEventFilter(this);
    m_candidateList->hide();
    connect(m_candidateList, &QListView::clicked, this, &LookupComboBox::decideCurrentCandidate);
}

QListView *LookupComboBox::candidateList() const
{
    const_cast<LookupComboBox *>(this)->createCandidateList();
    return m_candidateList;
}

LookupComboBox::~LookupComboBox()
{
    // Deleted before the combo's model goes, and without the hide handling reaching a
    // half-destroyed combo box.
    if (m_candidateList) {
        m_candidateList->removeEventFilter(this);
        delete m_candidateList;
    }
}

void LookupComboBox::setWidgetFont(QFont &font)
{
    setFont(font);
    m_widgetFontSet = true;
    if (m_candidateList)
        m_candidateList->setFont(font);
    if (lineEdit())
        lineEdit()->setFont(font);
}

void LookupComboBox::changeSearchText(const QString &text)
{
    if (text != itemText(currentIndex()))
        showCandidate();
    if (m_candidateListShown)
        m_proxy->setFilterFixedString(text);
}

void LookupComboBox::showCandidate()
{
    if (m_candidateListShown || !hasFocus())
        return;
    createCandidateList();
    m_proxy->setFilterFixedString(currentText());
    m_candidateList->setCurrentIndex(m_proxy->index(0, 0));
    const QPoint topLeft = mapToGlobal(QPoint(0, height()));
    m_candidateList->setGeometry(topLeft.x(), topLeft.y(), width(), 100);
    m_candidateListShown = true;
    m_candidateList->show();
}

void LookupComboBox::decideCurrentCandidate()
{
    const QModelIndex row = m_proxy->mapToSource(m_candidateList->currentIndex());
    if (row.isValid() && row.row() >= 0)
        setCurrentIndex(row.row());
    m_candidateList->hide();
}

void LookupComboBox::keyPressEvent(QKeyEvent *event)
{
    if (m_candidateListShown) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            decideCurrentCandidate();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
            QApplication::sendEvent(m_candidateList, event);
            return;
        default:
            break;
        }
    }
    EditorPartsComboBox::keyPressEvent(event);
}

bool LookupComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_candidateList)
        return EditorPartsComboBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            m_candidateList->hide();
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            return false;
        // Typing goes on in the edit field while the list is open.
        QApplication::sendEvent(this, event);
        return true;
    }
    case QEvent::MouseButtonPress:
        // A press on the list widget itself, not on its items: a press outside the pop-up.
        m_candidateList->hide();
        return true;
    case QEvent::Hide:
        setCurrentIndex(currentIndex());
        if (lineEdit() && lineEdit()->text() != itemText(currentIndex()))
            lineEdit()->setText(itemText(currentIndex()));
        m_candidateListShown = false;
        return false;
    default:
        return false;
    }
}

void LookupComboBox::showPopup()
{
    EditorPartsComboBox::showPopup();
    if (m_candidateList)
        m_candidateList->hide();
}

}  // namespace kyv::ted::gui

#include "moc_lookupcombobox.cpp"
