#pragma once

#include "editor/editorwidgetbase.h"

#include <QList>
#include <QString>

namespace kyv::ted::gui {

class EditorPartsMixin;

// Conversions and scales that rows of more than one page share.

// A raw fine tune shown in cents on a dial of its own scale (-99 to +99, 0 by default):
// the zone and mixer-strip fine tunes.
extern const EditorWidgetBase::ValueConversion fineTuneCents;
extern const EditorWidgetBase::DialScale fineTuneCentsScale;

// The parts one change of `part` changes on a strip (a zone or a mixer strip) whose line
// select moves its volume, pan and reverb send (`lineParts`, in that order) with it.
// `everyStripsLineParts`, when the strip sits on a page of strips, are those parts of
// every strip: a master line select rewrites the same control of all of them, so a
// change of one of them is one step for all.
QList<EditorPartsMixin *> lineSelectUndoLinkage(EditorPartsMixin *part, EditorPartsMixin *lineSelect,
                                                const QList<EditorPartsMixin *> &lineParts,
                                                const QList<QList<EditorPartsMixin *>> *everyStripsLineParts);

// Two faders, coarse and fine, that show and edit one stored value through a conversion
// with `simpleFaderToPs` and `psToSimpleFader` (a pitch in keys and cents, a pitch
// envelope level). The page stores through the coarse fader's row and shows each fader
// its own half; both are one undo step.
template<typename Converter, typename Fader>
class CoarseFineValue
{
public:
    CoarseFineValue(Fader *coarse, Fader *fine)
        : m_coarse(coarse)
        , m_fine(fine)
    { }

    bool holds(const QWidget *part) const { return part && (part == m_coarse || part == m_fine); }
    Fader *coarse() const { return m_coarse; }
    // The stored value the two faders show now.
    QString stored() const
    {
        return QString::number(Converter().simpleFaderToPs(m_coarse->value(), m_fine->value()));
    }
    // What `part`, one of the two, shows of `stored`; a text that is no number shows as 0.
    QString shown(const QString &stored, const EditorPartsMixin *part) const
    {
        bool ok = false;
        const unsigned value = stored.toUInt(&ok);
        unsigned long long coarse = 0;
        unsigned long long fine = 0;
        Converter().psToSimpleFader(ok ? value : 0, &coarse, &fine);
        return QString::number(part == static_cast<const EditorPartsMixin *>(m_coarse) ? coarse : fine);
    }
    QList<EditorPartsMixin *> parts() const { return {m_coarse, m_fine}; }

private:
    Fader *m_coarse;
    Fader *m_fine;
};

}  // namespace kyv::ted::gui
