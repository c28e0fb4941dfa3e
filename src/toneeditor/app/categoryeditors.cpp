/*
 * Pairs each tone-editor category with its editor window and the content widget shown inside it.
 * Each constructor passes its PS category to EditorFormBase and sets a new content widget whose
 * parent is the editor, so Qt's parent-child ownership deletes that widget with the editor.
 * makeEditorWindow() is the single place that maps a category value to its class and hands
 * ownership to the caller through a unique_ptr.
 */
#include "toneeditor/app/categoryeditors.h"

#include "editors/dsp/dspeditorwidget.h"
#include "editors/mixer/speceditorwidget.h"
#include "editors/performance/patcheditorwidget.h"
#include "editors/sampling/samplingeditorwidget.h"
#include "editors/synth/syntheditorwidget.h"
#include "editors/tone/drumeditorwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "toneeditor/pages/drawbareditorwidget.h"
#include "toneeditor/pages/insteditorwidget.h"
#include "toneeditor/pages/layertoneeditorwidget.h"
#include "toneeditor/pages/melodyeditorwidget.h"
#include "toneeditor/pages/pianoeditorwidget.h"
#include "toneeditor/pages/spliteditorwidget.h"
#include "toneeditor/pages/waveparameditorwidget.h"

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;

// The category given to the base and the widget type must match; here both are the wave-parameter
// pair, and the constructors below follow the same pattern.
WaveParamEditor::WaveParamEditor(QWidget *parent)
    : EditorFormBase(PS::WaveParam, parent)
{
    setWidget(new WaveParamEditorWidget(this));
}

SplitEditor::SplitEditor(QWidget *parent)
    : EditorFormBase(PS::Split, parent)
{
    setWidget(new SplitEditorWidget(this));
}

InstEditor::InstEditor(QWidget *parent)
    : EditorFormBase(PS::Inst, parent)
{
    setWidget(new InstEditorWidget(this));
}

MelodyEditor::MelodyEditor(QWidget *parent)
    : EditorFormBase(PS::Melody, parent)
{
    setWidget(new MelodyEditorWidget(this));
}

DrumEditor::DrumEditor(QWidget *parent)
    : EditorFormBase(PS::Drum, parent)
{
    setWidget(new DrumEditorWidget(this));
}

PianoEditor::PianoEditor(QWidget *parent)
    : EditorFormBase(PS::Piano, parent)
{
    setWidget(new PianoEditorWidget(this));
}

ToneEditor::ToneEditor(QWidget *parent)
    : EditorFormBase(PS::Tone, parent)
{
    setWidget(new ToneEditorWidget(this));
}

DspEditor::DspEditor(QWidget *parent)
    : EditorFormBase(PS::Dsp, parent)
{
    setWidget(new DspEditorWidget(this));
}

DrawbarEditor::DrawbarEditor(QWidget *parent)
    : EditorFormBase(PS::Drawbar, parent)
{
    setWidget(new DrawbarEditorWidget(this));
}

LayerToneEditor::LayerToneEditor(QWidget *parent)
    : EditorFormBase(PS::LayerTone, parent)
{
    setWidget(new LayerToneEditorWidget(this));
}

SynthEditor::SynthEditor(QWidget *parent)
    : EditorFormBase(PS::Synth, parent)
{
    setWidget(new SynthEditorWidget(this));
}

PatchEditor::PatchEditor(QWidget *parent)
    : EditorFormBase(PS::Patch, parent)
{
    setWidget(new PatchEditorWidget(this));
}

SpecEditor::SpecEditor(QWidget *parent)
    : EditorFormBase(PS::Spec, parent)
{
    setWidget(new SpecEditorWidget(this));
}

SamplingEditor::SamplingEditor(QWidget *parent)
    : EditorFormBase(PS::Sampling, parent)
{
    setWidget(new SamplingEditorWidget(this));
}

// For example, PS::Drum yields a DrumEditor whose base was built with PS::Drum and which shows a
// DrumEditorWidget.
std::unique_ptr<EditorFormBase> makeEditorWindow(kyv::vyro::sysex::PS::Category category, QWidget *parent)
{
    switch (category) {
    case PS::WaveParam:
        return std::make_unique<WaveParamEditor>(parent);
    case PS::Split:
        return std::make_unique<SplitEditor>(parent);
    case PS::Inst:
        return std::make_unique<InstEditor>(parent);
    case PS::Melody:
        return std::make_unique<MelodyEditor>(parent);
    case PS::Drum:
        return std::make_unique<DrumEditor>(parent);
    case PS::Piano:
        return std::make_unique<PianoEditor>(parent);
    case PS::Tone:
        return std::make_unique<ToneEditor>(parent);
    case PS::Dsp:
        return std::make_unique<DspEditor>(parent);
    case PS::Drawbar:
        return std::make_unique<DrawbarEditor>(parent);
    case PS::LayerTone:
        return std::make_unique<LayerToneEditor>(parent);
    case PS::Synth:
        return std::make_unique<SynthEditor>(parent);
    case PS::Patch:
        return std::make_unique<PatchEditor>(parent);
    case PS::Spec:
        return std::make_unique<SpecEditor>(parent);
    case PS::Sampling:
        return std::make_unique<SamplingEditor>(parent);
    // Any category without a case here returns nullptr, so callers must check the result. A new
    // category needs both a class above and a case in this switch.
    default:
        return nullptr;
    }
}

}  // namespace kyv::ted::gui
