/*
 * Edits a multi-element text parameter in a line edit. Typing marks the text as edited. On
 * editingFinished or editTextFromExternal, the text is padded, cleaned and sent as one request per
 * element, while PSINDEX steps over the elements and is then restored. getPsData and
 * setValueToPsData walk the elements the same way, but they talk to a container directly and send
 * no requests.
 */
#include "editor/editorpartslineedit.h"

#include "base/availablefilename.h"
#include "editor/editorwidgetbase.h"
#include "psdata/psdatacontainer.h"

#include <QRegularExpression>
#include <QVariant>

namespace kyv::ted::gui {

const char *const EditorPartsLineEdit::NormalSS = "color:black";
const char *const EditorPartsLineEdit::EditingSS = "color:gray";

namespace {

QString withoutTrailingBlanks(QString text)
{
    // Matches any run of whitespace and NUL characters at the end of the text, which is the
    // padding a stored name carries.
    static const QRegularExpression trailing(QStringLiteral("[\\s\\0]*$"));
    return text.remove(trailing);
}

}  // namespace

EditorPartsLineEdit::EditorPartsLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &EditorPartsLineEdit::onTextEdited);
    connect(this, &QLineEdit::editingFinished, this, &EditorPartsLineEdit::emitPsDataChangeRequired);
    setStyleSheet(QString::fromLatin1(NormalSS));
}

void EditorPartsLineEdit::onTextEdited(const QString &)
{
    m_edited = true;
    setStyleSheet(QString::fromLatin1(EditingSS));
}

void EditorPartsLineEdit::editTextFromExternal(QString text)
{
    setValueFromString(text);
    m_edited = true;
    emitPsDataChangeRequired();
}

QString EditorPartsLineEdit::padded(QString text) const
{
    // Adds four spaces per pass, so the result may be longer than the element count; callers use
    // only the first m_elementCount characters. Example: 8 elements and "Piano" (5) give 9
    // characters.
    while (text.size() < m_elementCount)
        text += QStringLiteral("    ");
    return text;
}

QString EditorPartsLineEdit::sevenBit(QString text) const
{
    if (m_dataNameMode)
        return text;
    // Each character above 127 is replaced by itself; the others are left as they are.
    for (QChar &c : text)
        if (c.unicode() > 127)
            c = QLatin1Char('?');
    return text;
}

void EditorPartsLineEdit::showGuarded(const QString &text)
{
    // While this flag is set, emitPsDataChangeRequired returns at once, so updating the shown text
    // here cannot start a second commit.
    m_updateGuard = true;
    setText(text);
    m_updateGuard = false;
}

void EditorPartsLineEdit::emitPsDataChangeRequired()
{
    // An editingFinished with no keystroke or external text since the last commit writes nothing.
    if (m_updateGuard || !m_edited)
        return;
    m_edited = false;
    setStyleSheet(QString::fromLatin1(NormalSS));

    QString t = padded(text());
    if (m_dataNameMode) {
        t = kyv::vyro::etc::AvailableFileName::toAvailableDataName(t);
        showGuarded(t);
    } else if (const QString safe = sevenBit(t); safe != t) {
        t = safe;
        showGuarded(withoutTrailingBlanks(t));
    }

    const QVariant index = property("PSINDEX");
    EditorWidgetBase *page = ownerPage();
    // This is read before any element is written, so the undoable last request carries the text as
    // it stood before this commit.
    m_previousValue = page && page->container() ? getPsData(page->container()) : QString();
    // The elements are one edit: the step the last one makes holds what all of them did
    // to the linked sets.
    const data::PsDataContainer::LinkRecord linkRecord(page ? page->container() : nullptr);
    for (int i = 0; i < m_elementCount; ++i) {
        setPsIndex(uint(i));
        m_lastElement = i == m_elementCount - 1;
        // Each element gets the code of its character as a decimal string; for example, "A" is
        // sent as "65".
        emit psDataChangeRequired(QString::number(t.at(i).unicode()));
    }

    if (m_dataNameMode)
        showGuarded(withoutTrailingBlanks(t));
    m_lastElement = false;
    restoreIndex(index);
}

void EditorPartsLineEdit::restoreIndex(const QVariant &index)
{
    // A bound address carries its own index, so that index is put back as well; without an
    // address, the property alone is the binding.
    if (address().isValid())
        setPsIndex(index.toUInt());
    else
        setProperty("PSINDEX", index);
}

void EditorPartsLineEdit::format()
{
    // Run on focus in and focus out, so the user sees and edits the text without padding and never
    // longer than the element count.
    setText(withoutTrailingBlanks(text()).left(m_elementCount));
}

void EditorPartsLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    format();
}

void EditorPartsLineEdit::focusOutEvent(QFocusEvent *event)
{
    format();
    QLineEdit::focusOutEvent(event);
}

void EditorPartsLineEdit::setValueFromString(QString value)
{
    if (m_dataNameMode)
        value = withoutTrailingBlanks(value);
    setText(value);
}

QString EditorPartsLineEdit::getWidgetValueAsString()
{
    return text();
}

QString EditorPartsLineEdit::getPsData(const kyv::ted::data::PsDataContainer *container)
{
    const QVariant index = property("PSINDEX");
    QString result;
    for (int i = 0; i < m_elementCount; ++i) {
        setPsIndex(uint(i));
        const uint code = EditorPartsMixin::getPsData(container).toUInt();
        // Only the low byte of each stored code becomes a character.
        result += QChar(ushort(code & 0xFF));
    }
    restoreIndex(index);
    return result;
}

void EditorPartsLineEdit::setValueToPsData(kyv::ted::data::PsDataContainer *container, QString value)
{
    if (!container)
        return;
    // Uses the same padding and 7-bit replacement as a commit, but no data-name conversion, and
    // writes to the container without any request.
    const QString t = sevenBit(padded(value));
    const uint id = property("PSID").toUInt();
    const QVector<unsigned short> block = getPsBlock();
    for (int i = 0; i < m_elementCount; ++i)
        container->setData(uint(t.at(i).unicode()), id, block, uint(i), true);
}

void EditorPartsLineEdit::setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib)
{
    m_elementCount = attrib.elementCount;
}

}  // namespace kyv::ted::gui

#include "moc_editorpartslineedit.cpp"
