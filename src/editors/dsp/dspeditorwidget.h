#pragma once

#include "editor/editorwidgetbase.h"
#include "psdata/dspalgorithmlist.h"

#include <QMetaObject>

#include <memory>

namespace Ui {
class DspEditorWidget;
}

namespace kyv::ted::data {
class DspAlgorithm;
}

namespace kyv::ted::gui {

class DspParameter7UnitWidget;
class DspParameterDelegate;
class EditorPartsDial2;
class EditorPartsUndoBufferItem;
class EditorPartsLineEdit;

// The DSP effect of a DSP record (category 19): name, algorithm, the algorithm's up to
// eight parameter values, the panel rotary switch's assignment and the reverb send.
// ToneDspEditorWidget is the same page on the DSP fields of a tone; every id is read
// from the id set of the page's category, so both share this code.
class DspEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    using ParamId = kyv::vyro::sysex::PS::ParamId;

    explicit DspEditorWidget(QWidget *parent = nullptr);
    ~DspEditorWidget() override;

    void partsToDefault(EditorPartsMixin *part) override;
    void initialize() override;
    void reload() override;
    void setupForPublish() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    bool setPsDataValueFromPartsWithResult(QWidget *part, QString value) override;
    void reloadListItems_Substance() override;
    QList<EditorPartsMixin *> getLinkagePartsListForUndo(EditorPartsMixin *part) override;
    void reloadWidget(EditorPartsMixin *part) override;
    Category category() const override;

    // Takes the keyboard out of its DSP edit screen (five system-parameter messages).
    virtual void exitOzvDspEdit();
    // A new delegate of the variant's class; the caller owns it.
    virtual DspParameterDelegate *createDelegate() const;
    // The page's parameters in one category: a DSP record's or a tone's DSP fields.
    struct DspIds {
        ParamId name;
        ParamId revSend;
        ParamId rotSwOnOff;
        ParamId assignTarget;
        ParamId assignOnValue;
        ParamId assignOffValue;
        ParamId algorithm;
        ParamId parameter7;
        int parameter7Elems;
    };
    static const DspIds dspRecordIds;
    static const DspIds toneDspIds;
    // The set of the page's category.
    const DspIds &ids() const;
    ParamId nameId() const { return ids().name; }
    ParamId revSendId() const { return ids().revSend; }
    ParamId rotSwOnOffId() const { return ids().rotSwOnOff; }
    ParamId assignTargetId() const { return ids().assignTarget; }
    ParamId assignOnValueId() const { return ids().assignOnValue; }
    ParamId assignOffValueId() const { return ids().assignOffValue; }
    ParamId algorithmId() const { return ids().algorithm; }
    ParamId parameter7Id() const { return ids().parameter7; }
    int parameter7Elems() const { return ids().parameter7Elems; }

    EditorPartsLineEdit *nameLineEdit() const;
    // The loaded algorithm named by the stored algorithm value; null when none is.
    const kyv::ted::data::DspAlgorithm *currentAlgorithm() const;
    void assignDspParameterInfo(bool setDefault);
    void setupParameter7UnitsLayout(int division);
    // The unit index that starts the second row of a two-group algorithm; 0 otherwise.
    static int parameterDivision(const QString &name);
    void setDataNameByCurrentAlgorithm();

    // Rotary switch assignment.
    void cleanUndoBufferItemsForRotSw();
    void rotarySwDialValueToComboBox(EditorPartsMixin *part);
    void setParameter7ByRotarySwOnOff();

    EditorPartsDial2 *rotarySwOnValueDial() const;
    EditorPartsDial2 *rotarySwOffValueDial() const;
    const QList<DspParameter7UnitWidget *> &parameter7Units() const { return m_parameter7Units; }
    const kyv::ted::data::DspAlgorithmList &algorithmList() const { return m_algorithmList; }
    // 0 normal list, 1 solo-synth list, 2 not built yet.
    int algorithmListType() const { return m_algorithmListType; }

    // The algorithm list file; written by whoever embeds the page, before its lists load.
    QString m_dspListResourcePath;

signals:
    void algorithmTypeChanged(bool isNormal);

public slots:
    void setRotSwVisibleByTimbre(kyv::vyro::sysex::PS::Category category);
    void reloadAlgorithmList();
    void reloadAlgorithmList(uint timbre);
    void syncDspData(kyv::ted::data::PsDataContainer *source, QString key);
    void syncAllDspData(kyv::ted::data::PsDataContainer *source);

private slots:
    void algorithmChanged();
    void rotSwTargetChanged();
    void onRotSwValueChanged();
    void onChangeRotSwValueComboBoxIndex(int index);
    void updateParam7DialsStartValue();

private:
    bool storeFromPart(QWidget *part, const QString &value);
    // Within the undo or redo of this page's algorithm choice: sends, once each, the
    // stored values of the parameters the algorithm now shows that the step does not
    // write itself, and shows them.
    void sendParametersTheStepLacks(const EditorPartsUndoBufferItem &step);
    void reloadAlgorithmPart();
    // Where the box's list lacks the stored algorithm, the box shows its name with no
    // entry chosen; false when the list holds it (or no algorithm is stored).
    bool showStoredAlgorithmWithoutEntry();
    // Tells the user why a choice from a list part 1's tone no longer takes was not made.
    void refuseAlgorithmOfOtherKind(bool soloSynthTone);
    // Rebuilds the list for part 1's tone; a tone's set whose algorithm that list lacks
    // (another tone than part 1's) gets the list of its algorithm's kind.
    void fitAlgorithmListToStoredAlgorithm();
    uint storedPsValue(EditorPartsMixin *part) const;

    std::unique_ptr<Ui::DspEditorWidget> m_ui;
    kyv::ted::data::DspAlgorithmList m_algorithmList;
    QList<DspParameter7UnitWidget *> m_parameter7Units;
    bool m_reloading = false;
    bool m_initialized = false;
    int m_algorithmListType = 2;
    bool m_rebuildingAlgorithmList = false;
    QMetaObject::Connection m_rotSwTargetConnection;
};

}  // namespace kyv::ted::gui
