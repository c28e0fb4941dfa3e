#pragma once

#include "editors/tone/drumeditorwidget.h"
#include "paramedit/timbreeditorwidgetforpublishmixin.h"

#include <QList>
#include <QPair>
#include <QString>

class QIODevice;

namespace kyv::ted::gui {

// The drum kit page of the Parameter Edit page. Its splits offer the model's drum
// instruments by name (read once per process from the model's instrument list); the
// companion tone page's level, sends and line select sit in the page's tone box.
class DrumEditorWidgetForPublish : public DrumEditorWidget, public TimbreEditorWidgetForPublishMixin
{
    Q_OBJECT

public:
    explicit DrumEditorWidgetForPublish(QWidget *parent = nullptr);

    void reloadListItems_Inst() override;
    void assignToneEditorWidget(ToneEditorWidget *tonePage) override;

    // (instrument number, name) of each line of an instrument list, in file order;
    // lines with fewer than two fields are skipped.
    static QList<QPair<unsigned int, QString>> readInstrumentRows(QIODevice *device);
};

}  // namespace kyv::ted::gui
