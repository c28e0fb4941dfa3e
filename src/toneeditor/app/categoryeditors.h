#pragma once

#include "toneeditor/shell/editorformbase.h"

#include <memory>

namespace kyv::ted::gui {

// The editor windows of the categories: each is the window frame with its category's one
// page. A host builds one, calls initialize() and then unlockPsData().

class WaveParamEditor : public EditorFormBase
{
public:
    explicit WaveParamEditor(QWidget *parent = nullptr);
};

class SplitEditor : public EditorFormBase
{
public:
    explicit SplitEditor(QWidget *parent = nullptr);
};

class InstEditor : public EditorFormBase
{
public:
    explicit InstEditor(QWidget *parent = nullptr);
};

class MelodyEditor : public EditorFormBase
{
public:
    explicit MelodyEditor(QWidget *parent = nullptr);
};

class DrumEditor : public EditorFormBase
{
public:
    explicit DrumEditor(QWidget *parent = nullptr);
};

class PianoEditor : public EditorFormBase
{
public:
    explicit PianoEditor(QWidget *parent = nullptr);
};

class ToneEditor : public EditorFormBase
{
public:
    explicit ToneEditor(QWidget *parent = nullptr);
};

class DspEditor : public EditorFormBase
{
public:
    explicit DspEditor(QWidget *parent = nullptr);
};

class DrawbarEditor : public EditorFormBase
{
public:
    explicit DrawbarEditor(QWidget *parent = nullptr);
};

class LayerToneEditor : public EditorFormBase
{
public:
    explicit LayerToneEditor(QWidget *parent = nullptr);
};

class SynthEditor : public EditorFormBase
{
public:
    explicit SynthEditor(QWidget *parent = nullptr);
};

class PatchEditor : public EditorFormBase
{
public:
    explicit PatchEditor(QWidget *parent = nullptr);
};

class SpecEditor : public EditorFormBase
{
public:
    explicit SpecEditor(QWidget *parent = nullptr);
};

class SamplingEditor : public EditorFormBase
{
public:
    explicit SamplingEditor(QWidget *parent = nullptr);
};

// The window of `category`; null for a category that has none.
std::unique_ptr<EditorFormBase> makeEditorWindow(kyv::vyro::sysex::PS::Category category,
                                                 QWidget *parent = nullptr);

}  // namespace kyv::ted::gui
