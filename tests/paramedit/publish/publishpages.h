#pragma once

#include <QStringList>

namespace publishtest {

// The pages and listed units this program registers: the Parameter Edit variants, and
// the librarian's pages they are built on or reach.
inline const QStringList kPublishProgramPages{
    QStringLiteral("DrumEditorWidget"),
    QStringLiteral("DrumEditorWidgetForPublish"),
    QStringLiteral("DspEditorWidget"),
    QStringLiteral("MelodyEditorWidgetForPublish"),
    QStringLiteral("MixerEditorWidget"),
    QStringLiteral("MixerExtUnitWidget"),
    QStringLiteral("MixerMasterUnitWidget"),
    QStringLiteral("PatchEditorWidget"),
    QStringLiteral("PatchEditorWidgetForPublish"),
    QStringLiteral("SamplingEditorWidget"),
    QStringLiteral("SamplingEditorWidgetForPublish"),
    QStringLiteral("SamplingSplitInstUnitWidget"),
    QStringLiteral("SamplingSplitPointUnitWidget"),
    QStringLiteral("SamplingSplitWaveParamUnitWidget"),
    QStringLiteral("SpecEditorWidget"),
    QStringLiteral("SynthEditorWidget"),
    QStringLiteral("SynthEditorWidgetForPublish"),
    QStringLiteral("ToneDspEditorWidget"),
    QStringLiteral("ToneEditorWidget"),
};

}  // namespace publishtest
