#pragma once

#include "../../paramedit/publish/publishpages.h"

#include <QStringList>

namespace toneeditorpagestest {

// The tone editor's own pages, sorted.
inline const QStringList kToneEditorPages{
    QStringLiteral("DrawbarEditorWidget"),
    QStringLiteral("DrawbarEditorWidgetForPublish"),
    QStringLiteral("InstEditorWidget"),
    QStringLiteral("InstPitchEnvelopeEditorWidget"),
    QStringLiteral("InstTvaEnvelopeEditorWidget"),
    QStringLiteral("InstTvfEnvelopeEditorWidget"),
    QStringLiteral("LayerToneEditorWidget"),
    QStringLiteral("LayerToneEditorWidgetForPublish"),
    QStringLiteral("MelodyEditorWidget"),
    QStringLiteral("PatchCommonUnitWidget"),
    QStringLiteral("PatchEtcZoneUnitContainerWidget"),
    QStringLiteral("PatchZoneMidiOutUnitWidget"),
    QStringLiteral("PianoEditorWidget"),
    QStringLiteral("SplitEditorWidget"),
    QStringLiteral("SplitPitchEnvelopeEditorWidget"),
    QStringLiteral("SplitTvaEnvelopeEditorWidget"),
    QStringLiteral("SplitTvfEnvelopeEditorWidget"),
    QStringLiteral("WaveParamEditorWidget"),
    QStringLiteral("WaveSplitEditorWidget"),
};

// The pages this program registers: the tone editor's own, and the librarian's pages
// and Parameter Edit variants their library reaches.
inline QStringList toneEditorProgramPages()
{
    QStringList pages = publishtest::kPublishProgramPages + kToneEditorPages;
    pages.sort();
    return pages;
}

}  // namespace toneeditorpagestest
