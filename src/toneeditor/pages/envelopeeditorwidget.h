/*
 * Declares the step unit, the abstract envelope editor and its four concrete kinds. The editor
 * creates its units and hands each its step; units ask the editor for the category and parameter
 * ids, so a subclass sets what every unit edits just by overriding the id and count methods.
 */
#pragma once

#include "editor/editorwidgetbase.h"

#include <QList>

#include <memory>

class QWheelEvent;

namespace Ui {
class EnvelopeEditorWidget;
class EnvelopeStepUnitWidget;
}  // namespace Ui

namespace kyv::ted::gui {

class EnvelopeEditorWidget;

// One rate-level step of an envelope: its level (shown in 128ths of the stored 14 bits)
// and its rate. The unit follows the envelope its editor shows.
class EnvelopeStepUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    // Shift between shown and stored level: 7 bits, so the 14-bit top 16383 shows as 127.
    static constexpr int s_levelShift = 7;
    // Labels indexed by step, from the initial level to the second release.
    static const QStringList &stepNames();

    // Being the parent, the editor outlives the unit, which keeps a plain pointer to it.
    EnvelopeStepUnitWidget(unsigned step, EnvelopeEditorWidget *editor);
    ~EnvelopeStepUnitWidget() override;

    Category category() const override;
    void initialize() override;

    unsigned step() const { return m_step; }

public slots:
    // Points both parts at {number, step}; the editor calls it for every unit when the envelope
    // choice changes.
    void switchEnvelopeNumber(unsigned number);
    // Each moves the level fader by one shown step.
    void increaseLevel();
    void decreaseLevel();

private:
    std::unique_ptr<Ui::EnvelopeStepUnitWidget> m_ui;
    // Step index within the envelope, fixed at construction.
    unsigned m_step;
    EnvelopeEditorWidget *m_editor;
};

// The window of one rate-level envelope kind: a choice of envelope, its loop step, a
// shift of all its levels, a graph and one unit per step. Subclasses name the kind.
class EnvelopeEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit EnvelopeEditorWidget(QWidget *parent = nullptr);
    ~EnvelopeEditorWidget() override;

    // Builds the chooser, the loop control and stepCount() units, then shows the first envelope;
    // the id and count overrides must be usable by then.
    void initialize() override;
    void reload() override;

    virtual QString title() const = 0;
    // Level and rate are indexed by {envelope, step}, the loop control by {envelope}.
    virtual kyv::vyro::sysex::PS::ParamId levelId() const = 0;
    virtual kyv::vyro::sysex::PS::ParamId rateId() const = 0;
    virtual kyv::vyro::sysex::PS::ParamId loopEnvelopeControlId() const = 0;
    // Number of envelopes offered in the chooser, numbered from 0.
    virtual unsigned envelopeCount() const = 0;
    // Number of step units; each unit labels itself from stepNames(), which has seven entries.
    virtual unsigned stepCount() const = 0;

    const QList<EnvelopeStepUnitWidget *> &stepUnits() const { return m_stepUnits; }

    // A graph point's level: the stored level on the graph's scale of 0 to 12287.
    static quint32 graphLevel(unsigned stored, unsigned maximum);

protected:
    // Shifts every level when the wheel turns over the up or down button.
    void wheelEvent(QWheelEvent *event) override;

private slots:
    // Connected by name when the generated form is set up.
    void on_allLevelDown_clicked();
    void on_allLevelUp_clicked();
    // Takes the chooser's index and rebinds every part to that envelope.
    void switchEnvelopeNumber(int number);
    void reloadGraph();
    // Redraws only for a change of this page's category and its level or rate id.
    void reloadGraph(kyv::vyro::sysex::PS::Category category, uint id);

private:
    std::unique_ptr<Ui::EnvelopeEditorWidget> m_ui;
    // Units in step order; index i is step i.
    QList<EnvelopeStepUnitWidget *> m_stepUnits;
};

// Split envelopes: four per split, seven steps each.
class SplitTvaEnvelopeEditorWidget : public EnvelopeEditorWidget
{
    Q_OBJECT

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    Category category() const override { return kyv::vyro::sysex::PS::Split; }
    QString title() const override { return QStringLiteral("SplitTvaEnvelopeEditor"); }
    kyv::vyro::sysex::PS::ParamId levelId() const override;
    kyv::vyro::sysex::PS::ParamId rateId() const override;
    kyv::vyro::sysex::PS::ParamId loopEnvelopeControlId() const override;
    unsigned envelopeCount() const override { return 4; }
    unsigned stepCount() const override { return 7; }
};

class SplitTvfEnvelopeEditorWidget : public EnvelopeEditorWidget
{
    Q_OBJECT

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    Category category() const override { return kyv::vyro::sysex::PS::Split; }
    QString title() const override { return QStringLiteral("SplitTvfEnvelopeEditor"); }
    kyv::vyro::sysex::PS::ParamId levelId() const override;
    kyv::vyro::sysex::PS::ParamId rateId() const override;
    kyv::vyro::sysex::PS::ParamId loopEnvelopeControlId() const override;
    unsigned envelopeCount() const override { return 4; }
    unsigned stepCount() const override { return 7; }
};

// Instrument envelopes: one envelope of seven steps, so the chooser holds a single entry.
class InstTvaEnvelopeEditorWidget : public EnvelopeEditorWidget
{
    Q_OBJECT

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    Category category() const override { return kyv::vyro::sysex::PS::Inst; }
    QString title() const override { return QStringLiteral("InstTvaEnvelopeEditor"); }
    kyv::vyro::sysex::PS::ParamId levelId() const override;
    kyv::vyro::sysex::PS::ParamId rateId() const override;
    kyv::vyro::sysex::PS::ParamId loopEnvelopeControlId() const override;
    unsigned envelopeCount() const override { return 1; }
    unsigned stepCount() const override { return 7; }
};

class InstTvfEnvelopeEditorWidget : public EnvelopeEditorWidget
{
    Q_OBJECT

public:
    using EnvelopeEditorWidget::EnvelopeEditorWidget;
    Category category() const override { return kyv::vyro::sysex::PS::Inst; }
    QString title() const override { return QStringLiteral("InstTvfEnvelopeEditor"); }
    kyv::vyro::sysex::PS::ParamId levelId() const override;
    kyv::vyro::sysex::PS::ParamId rateId() const override;
    kyv::vyro::sysex::PS::ParamId loopEnvelopeControlId() const override;
    unsigned envelopeCount() const override { return 1; }
    unsigned stepCount() const override { return 7; }
};

}  // namespace kyv::ted::gui
