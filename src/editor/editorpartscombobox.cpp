/*
 * Installs its own item model and relays every current-index change as a value request. rowValue
 * turns a later repeat of a text into its row number, and setValueFromString reads either a text
 * or a position back. assignItemList rebuilds the items and keeps the current selection. The
 * pop-up view is shaped only when it first opens.
 */
#include "editor/editorpartscombobox.h"

#include "editor/itemlistmodel.h"

#include <QAbstractItemView>
#include <QDebug>
#include <QFontMetrics>
#include <QLoggingCategory>

namespace kyv::ted::gui {

namespace {
// Off unless asked for (QT_LOGGING_RULES="zq.editor.parts.debug=true").
Q_LOGGING_CATEGORY(lcPartsCombo, "zq.editor.parts", QtWarningMsg)
}  // namespace

EditorPartsComboBox::EditorPartsComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_items(new ItemListModel(this))
{
    setModel(m_items);
    // Connected after setModel, so any index change caused by installing the model is not relayed.
    connect(this, &QComboBox::currentIndexChanged, this, &EditorPartsComboBox::relayCurrentIndexChanged);
}

void EditorPartsComboBox::showPopup()
{
    // The flag is set first, so preparePopupView runs only on the first opening.
    if (!m_popupViewPrepared) {
        m_popupViewPrepared = true;
        preparePopupView();
    }
    QComboBox::showPopup();
}

void EditorPartsComboBox::preparePopupView()
{
    // Three text rows plus 10 pixels: a font height of 16 gives 58.
    view()->setMinimumHeight(QFontMetrics(font()).height() * 3 + 10);
}

void EditorPartsComboBox::relayCurrentIndexChanged(int index)
{
    // Index -1 (no item, for example after clear()) sends an empty text.
    emit psDataChangeRequired(index < 0 ? QStringLiteral("") : rowValue(index));
}

QString EditorPartsComboBox::rowValue(int row) const
{
    if (row < 0 || row >= count())
        return QString();
    const QString text = itemText(row);
    // The first row of the text: it is where setValueFromString() and the set's list
    // read the text back.
    const int first = model() == m_items ? int(m_items->texts().indexOf(text))
                                         : findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // Texts "/NA", "A", "/NA": row 2 finds its first match at 0 < 2 and yields "2", while row 0
    // yields "/NA".
    return first >= 0 && first < row ? QString::number(row) : text;
}

void EditorPartsComboBox::setValueFromString(QString value)
{
    if (value.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    const QString trimmed = value.trimmed();
    // Text is matched before position, so with items "5" and "0" the value "0" selects row 1.
    const int found = findText(trimmed, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (found >= 0) {
        setCurrentIndex(found);
        return;
    }
    bool ok = false;
    const int position = trimmed.toInt(&ok, 10);
    // A negative number selects no item; a number at or past count() falls through to the throw.
    if (ok && position < count()) {
        setCurrentIndex(position < 0 ? -1 : position);
        return;
    }
    qCDebug(lcPartsCombo) << "no entry for" << trimmed;
    // A QString is thrown, so callers must catch it.
    throw trimmed;
}

void EditorPartsComboBox::assignItemList(QStringList items)
{
    // Saved before clear(), which resets the current index and text.
    const int index = currentIndex();
    const QString text = currentText();
    clear();
    // Trimmed where needed only: an untouched list stays shared with the table it came
    // from and with every other box showing it.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &item = items.at(i);
        if (!item.isEmpty() && (item.front().isSpace() || item.back().isSpace())) {
            QString trimmed = item.trimmed();
            items[i] = trimmed;
        }
    }
    if (model() == m_items)
        m_items->appendTexts(items);
    else
        addItems(items);
    // The same row is kept when it still holds the old text, so a later duplicate stays selected;
    // otherwise the first row with that text is chosen, or none.
    if (itemText(index) == text)
        setCurrentIndex(index);
    else
        setCurrentIndex(findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

QString EditorPartsComboBox::getWidgetValueAsString()
{
    // An editable box may hold a typed text that is no item's.
    const QString text = currentText();
    return currentIndex() >= 0 && text == itemText(currentIndex()) ? rowValue(currentIndex()) : text;
}

void EditorPartsComboBox::setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &) { }

bool EditorPartsComboBox::modifyLowHighRelation(EditorPartsComboBox *changed, EditorPartsComboBox *low,
                                                EditorPartsComboBox *high)
{
    // False when a box is missing or the pair is already strictly ordered; equal indexes count as
    // out of order.
    if (!low || !high || low->currentIndex() < high->currentIndex())
        return false;
    if (changed == low) {
        // With high at 3 and low moved to 5, low is set to 2.
        low->setCurrentIndex(high->currentIndex() - 1);
        return true;
    }
    if (changed == high) {
        high->setCurrentIndex(low->currentIndex() + 1);
        return true;
    }
    // Out of order, but the changed box is neither of the pair, so nothing is moved.
    return false;
}

}  // namespace kyv::ted::gui

#include "moc_editorpartscombobox.cpp"
