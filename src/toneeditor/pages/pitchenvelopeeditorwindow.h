#pragma once

#include "editor/pitchenvelopeeditorwidget.h"
#include "editor/pitchenvelopegraph.h"

#include <QList>

#include <memory>

namespace Ui {
class PitchEnvelopeEditorWindow;
class PitchEnvelopeStepUnitWidget;
}  // namespace Ui

namespace kyv::ted::gui {

class PitchEnvelopeEditorWindow;

// One step of a pitch envelope: its level on a semitone and a fine fader (512 fine steps
// per semitone around 32768) and its rate.
class PitchEnvelopeStepUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    static const QStringList &stepNames();

    PitchEnvelopeStepUnitWidget(unsigned step, PitchEnvelopeEditorWindow *editor);
    ~PitchEnvelopeStepUnitWidget() override;

    Category category() const override;
    void initialize() override;

    PitchEnvelopeStep getStep();

private:
    std::unique_ptr<Ui::PitchEnvelopeStepUnitWidget> m_ui;
    unsigned m_step;
    PitchEnvelopeEditorWindow *m_editor;
};

// The window of a pitch envelope: a graph above one unit per step. Subclasses name the
// envelope's parameters, the window's title and the number of steps.
class PitchEnvelopeEditorWindow : public PitchEnvelopeEditorWidget
{
    Q_OBJECT

public:
    explicit PitchEnvelopeEditorWindow(QWidget *parent = nullptr);
    ~PitchEnvelopeEditorWindow() override;

    void initialize() override;
    void reload() override;

    virtual QString title() const = 0;
    virtual unsigned stepCount() const = 0;

    const QList<PitchEnvelopeStepUnitWidget *> &stepUnits() const { return m_stepUnits; }

private slots:
    void reloadGraph();
    void reloadGraph(kyv::vyro::sysex::PS::Category category, uint id);

private:
    std::unique_ptr<Ui::PitchEnvelopeEditorWindow> m_ui;
    QList<PitchEnvelopeStepUnitWidget *> m_stepUnits;
    bool m_initialized = false;
};

class SplitPitchEnvelopeEditorWidget : public PitchEnvelopeEditorWindow
{
    Q_OBJECT

public:
    using PitchEnvelopeEditorWindow::PitchEnvelopeEditorWindow;
    Category category() const override { return kyv::vyro::sysex::PS::Split; }
    QString title() const override { return QStringLiteral("SplitPitchEnvelopeEditor"); }
    unsigned levelId() const override { return 2; }
    unsigned rateId() const override { return 3; }
    unsigned stepCount() const override { return 3; }
};

class InstPitchEnvelopeEditorWidget : public PitchEnvelopeEditorWindow
{
    Q_OBJECT

public:
    using PitchEnvelopeEditorWindow::PitchEnvelopeEditorWindow;
    Category category() const override { return kyv::vyro::sysex::PS::Inst; }
    QString title() const override { return QStringLiteral("InstPitchEnvelopeEditor"); }
    unsigned levelId() const override { return 2; }
    unsigned rateId() const override { return 3; }
    unsigned stepCount() const override { return 3; }
};

}  // namespace kyv::ted::gui
