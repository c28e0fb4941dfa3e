#include "paramedit/parametereditorshownfit.h"

#include "base/keyboardinfo.h"
#include "catalogue/psids.h"
#include "catalogue/psutility.h"
#include "editor/editorwidgetbase.h"
#include "editors/dsp/dspeditorwidget.h"
#include "editors/dsp/tonedspeditorwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "psdata/dspalgorithm.h"
#include "psdata/dspalgorithmlist.h"
#include "psdata/dspparameter.h"
#include "psdata/dspparametertype.h"
#include "psdata/psdatacontainer.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace kyv::ped::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::DspParameter7;
using kyv::ted::data::PsDataContainer;

// At most this many values are named in the notice; the count covers the rest.
constexpr qsizetype kShownFitNamedInNote = 8;

QString shownFitName(PS::Category category, uint id)
{
    return PS::PsUtility::idToString(category, id);
}

// The value a choice of the algorithm gives the parameter: a named value's default is a
// list position counted from the minimum.
uint shownFitDefaultValue(const DspParameter7 &parameter)
{
    const kyv::ted::data::DspParameterType *type = parameter.type();
    if (type && type->hasStringValue())
        return uint(type->userValueToMidiValue(parameter.defaultValue() - parameter.minimum()));
    return uint(parameter.defaultValue());
}

// The DSP values of `set` that `page` (a DSP page or a tone's DSP editor) shows.
void shownFitDsp(const kyv::ted::gui::DspEditorWidget *page, PsDataContainer *set, QStringList &changes)
{
    const kyv::ted::data::DspAlgorithmList &algorithms = page->algorithmList();
    if (algorithms.isEmpty())
        return;  // nothing read to show or to compare with
    const PS::Category category = page->category();
    const uint algorithmId = page->algorithmId().id;
    const uint parameterId = page->parameter7Id().id;
    const uint targetId = page->assignTargetId().id;
    const QVector<unsigned short> rotary{1};  // the assignment the page edits

    const QString stored = set->getData(algorithmId, {}, 0);
    const kyv::ted::data::DspAlgorithm *algorithm = algorithms.searchByName(stored.trimmed());
    if (!algorithm) {
        // The page's default algorithm: the one its empty set holds, else the catalogue's.
        const QString key = set->getKey(algorithmId, {}, 0);
        algorithm = algorithms.searchByName(set->initialData().value(key).trimmed());
        if (!algorithm)
            algorithm = algorithms.searchByName(set->defaultPsString(key).trimmed());
        if (!algorithm)
            return;
        // As a choice of the algorithm on the page: its parameters' defaults, no target.
        set->setData(algorithm->name(), algorithmId, {}, 0, false);
        const QList<DspParameter7> &parameters = algorithm->parameters().parameters7();
        for (int i = 0; i < std::min<int>(int(parameters.size()), page->parameter7Elems()); ++i)
            set->setData(shownFitDefaultValue(parameters.at(i)), parameterId, {}, uint(i), false);
        changes.append(shownFitName(category, algorithmId) + QLatin1Char(' ') + stored + QStringLiteral(" -> ") +
                       algorithm->name() + QStringLiteral(" (with its default parameters)"));
        const uint target = set->getDataAsPsValue(targetId, rotary, 0);
        if (target != 0) {
            set->setData(0u, targetId, rotary, 0, false);
            changes.append(shownFitName(category, targetId) + QLatin1Char(' ') + QString::number(target) +
                           QStringLiteral(" -> OFF"));
        }
        return;
    }

    // The target list is "OFF" and the algorithm's parameters. (Every other value of a
    // known algorithm has an item or a dial position: the named values' slices cover the
    // whole 0..127, and every plain parameter spans it.)
    const uint target = set->getDataAsPsValue(targetId, rotary, 0);
    if (target > uint(algorithm->parameters().parameters7().size())) {
        set->setData(0u, targetId, rotary, 0, false);
        changes.append(shownFitName(category, targetId) + QLatin1Char(' ') + QString::number(target) +
                       QStringLiteral(" -> OFF"));
    }
}

// The parts' tones of a performance that the model does not have.
void shownFitTones(PsDataContainer *set, QStringList &changes)
{
    const kyv::vyro::data::KeyboardInfo *model = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard;
    if (!model)
        return;
    const uint id = kyv::PsId::Patch::SgPartToneNum.id;
    // A tone number the model's tone table lacks reads as the sentinel category.
    const auto exists = [model](uint tone) {
        return tone <= uint(std::numeric_limits<int>::max()) && model->toneAreaToTimbreCategory(int(tone)) != PS::System;
    };
    const QString defaultText = set->defaultPsString(set->getKey(id, {0}, 0));
    const uint fallback = set->stringToPsValue(defaultText, id, {0}, 0);
    if (!exists(fallback))
        return;  // no table to tell a tone by
    const PS::BlockCounts &blocks = PsGetParameterAttrib(PS::Patch, id).blockCounts;
    const int parts = blocks.isEmpty() ? 1 : blocks[0];
    for (int part = 0; part < parts; ++part) {
        const QVector<unsigned short> block{static_cast<unsigned short>(part)};
        const uint tone = set->getDataAsPsValue(id, block, 0);
        if (exists(tone))
            continue;
        set->setData(fallback, id, block, 0, false);
        changes.append(shownFitName(PS::Patch, id) + QStringLiteral(" (part %1) ").arg(part + 1) +
                       QString::number(tone) + QStringLiteral(" -> ") + QString::number(fallback));
    }
}

// Fitted as a load stores: on a copy that neither sends nor signals, nor passes the
// values on to linked sets, then taken back whole when anything changed.
QStringList shownFitOnCopy(PsDataContainer *set,
                           const std::function<void(PsDataContainer *, QStringList &)> &fitting)
{
    QStringList changes;
    PsDataContainer copy(set->category());
    copy.assign(set);
    copy.setInitialValues(set->initialData());
    copy.unlock();
    copy.changeLoadingState(true);
    fitting(&copy, changes);
    copy.changeLoadingState(false);
    if (!changes.isEmpty())
        set->assign(&copy);
    return changes;
}

}  // namespace

QStringList ParameterEditorShownFit::fit(const kyv::ted::gui::EditorWidgetBase *editor, PsDataContainer *set)
{
    if (!editor || !set)
        return {};
    const auto *dsp = qobject_cast<const kyv::ted::gui::DspEditorWidget *>(editor);
    if (const auto *tone = qobject_cast<const kyv::ted::gui::ToneEditorWidget *>(editor))
        dsp = tone->dspEditor();
    if (dsp && dsp->category() != set->category())
        dsp = nullptr;
    if (!dsp)
        return fitPartTones(set);
    return shownFitOnCopy(
        set, [dsp](PsDataContainer *copy, QStringList &changes) { shownFitDsp(dsp, copy, changes); });
}

QStringList ParameterEditorShownFit::fitPartTones(PsDataContainer *set)
{
    if (!set || set->category() != PS::Patch)
        return {};
    return shownFitOnCopy(set,
                          [](PsDataContainer *copy, QStringList &changes) { shownFitTones(copy, changes); });
}

QString ParameterEditorShownFit::note(const QString &source, const QStringList &changes)
{
    if (changes.isEmpty())
        return QString();
    QStringList named = changes.mid(0, kShownFitNamedInNote);
    if (changes.size() > named.size())
        named.append(QStringLiteral("..."));
    return QStringLiteral("%1: %2 value(s) named what this keyboard or page does not have and were set to "
                          "what the page shows: %3.")
        .arg(source, QString::number(changes.size()), named.join(QStringLiteral(", ")));
}

QString ParameterEditorShownFit::keyboardNote(const QStringList &changes)
{
    const kyv::vyro::data::KeyboardInfo *model = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard;
    return note(model ? model->unifiedModelName().trimmed() : QStringLiteral("Keyboard"), changes);
}

}  // namespace kyv::ped::gui
