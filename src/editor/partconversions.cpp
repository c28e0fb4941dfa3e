#include "editor/partconversions.h"

#include "psdata/psdataconverter.h"

#include <QAbstractSlider>

namespace kyv::ted::gui {

namespace {

QString fineTuneCentsToStored(QWidget *part, const QString &)
{
    // The dial's own position: what it shows is what it holds.
    const int cents = static_cast<QAbstractSlider *>(part)->value();
    return QString::number(kyv::ted::data::PsDataConverter::OzvCentPitch::toPs(cents));
}

QString fineTuneCentsToShown(const QString &stored)
{
    return QString::number(kyv::ted::data::PsDataConverter::OzvCentPitch::fromPs(stored.toUInt()));
}

}  // namespace

const EditorWidgetBase::ValueConversion fineTuneCents{&fineTuneCentsToStored, &fineTuneCentsToShown};
const EditorWidgetBase::DialScale fineTuneCentsScale{-99, 99, 0, 0};

QList<EditorPartsMixin *> lineSelectUndoLinkage(EditorPartsMixin *part, EditorPartsMixin *lineSelect,
                                                const QList<EditorPartsMixin *> &lineParts,
                                                const QList<QList<EditorPartsMixin *>> *everyStripsLineParts)
{
    const qsizetype shared = lineParts.indexOf(part);
    if (shared >= 0 && everyStripsLineParts) {
        QList<EditorPartsMixin *> strips;
        for (const QList<EditorPartsMixin *> &strip : *everyStripsLineParts)
            strips.append(strip.at(shared));
        return strips;
    }
    if (part == lineSelect)
        return QList<EditorPartsMixin *>{lineSelect} + lineParts;
    return {part};
}

}  // namespace kyv::ted::gui
