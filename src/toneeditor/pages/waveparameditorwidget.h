#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class WaveParamEditorWidget;
}

namespace kyv::ted::gui {

class SimpleFader;

// The page of one wave: its sampling rate, format, normalization, pitch and original key,
// four blocks of start points and two blocks of loop points; a "Type" box in the Start
// and the Loop group chooses the block the group shows.
//
// Three values are shown on a scale of their own: the pitch on two faders (semitones and
// 1/512 semitone steps), the loop top on two faders (Top and its low byte, Dec), and,
// under the formats "PCM" and "PCM Reverse", the start address, loop top and loop end
// halved (the stored value counts bytes of 16-bit samples).
class WaveParamEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit WaveParamEditorWidget(QWidget *parent = nullptr);
    ~WaveParamEditorWidget() override;

    Category category() const override { return kyv::vyro::sysex::PS::WaveParam; }
    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    void reloadWidget(EditorPartsMixin *part) override;

    // Whether the wave format shown is one whose addresses are stored doubled.
    bool addressBitShiftRequired() const;

    // The largest Top that composes a loop top within 32 bits under the current format.
    quint64 loopTopMaximum() const;
    // The largest start address or loop end shown under the current format: doubled, it
    // still fits the parameter's bits.
    quint64 addressMaximum() const;

private slots:
    void changeLoopBlock(int index);
    void changeStartBlock(int index);
    void copyCurrentStartBlock();
    void pasteCurrentStartBlock();
    void copyCurrentLoopBlock();
    void pasteCurrentLoopBlock();

private:
    // A start address or loop end, stored doubled under the formats that double it.
    static QString addressToStored(EditorWidgetBase &page, QWidget *part, const QString &shown);
    static QString addressToShown(EditorWidgetBase &page, QWidget *part, const QString &stored);
    static const ValueConversion s_addressConversion;
    // The loop top on its Top and Dec faders (Top x 256 + Dec), doubled as an address is.
    static QString loopTopToStored(EditorWidgetBase &page, const QString &top, const QString &dec);
    static void loopTopToShown(EditorWidgetBase &page, const QString &stored, QString &top, QString &dec);
    static const PairConversion s_loopTopFaders;
    // Shows the block's values in `parts` without storing anything.
    void showBlock(const QList<EditorPartsMixin *> &parts, int index);
    // The address faders again, under the format now shown.
    void rereadAddresses();

    std::unique_ptr<Ui::WaveParamEditorWidget> m_ui;
};

}  // namespace kyv::ted::gui
