#pragma once

#include "editors/performance/patchpartunitwidget.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace kyv::ted::gui {

// A zone of the Parameter Edit performance page. The zone's tone is chosen in the data
// selector from a button that shows the tone's area and name; the hidden tone list stays
// bound and does the storing and sending. Every stored change of the zone's own values
// is announced through part1234Changed, which is how the other tabs follow the zone.
class PatchPartUnitWidgetForPublish : public PatchPartUnitWidget
{
    Q_OBJECT

public:
    PatchPartUnitWidgetForPublish(int part, PatchEditorWidget *page);

    void initialize() override;

    // The area label and data name a tone-select button shows for a tone number.
    static QPair<QString, QString> toneNumToAreaAndNameText(unsigned int toneNumber);
    // The button says that the zone's tone was not read (see
    // PatchEditorWidgetForPublish::setPartTonesUnread) until the tone is stored.
    void setToneUnread(bool unread);

signals:
    // Zone 1's tone number was sent to the keyboard.
    void part1ToneSent();

public slots:
    // Zone 1 only: shows and stores the tone number without sending it, without an undo
    // step and without copying it to synchronized zones.
    void setPart1ToneAreaWithoutSend(int toneNumber);

private slots:
    void onToneSelectClick();
    void onSelectTone(bool preset, kyv::vyro::sysex::PS::Category category, int row, QString name);
    void onToneComboBoxIndexChanged(QString text);
    void onSentPsData(kyv::vyro::sysex::PS::Category category, uint id, QVector<unsigned short> block,
                      uint index);

private:
    // A value of this zone's part changed.
    void onPartValueChanged(uint id, const QVector<unsigned short> &block, uint index);
    // The tone number the hidden list shows.
    unsigned int currentToneNumber() const;

    bool m_toneUnread = false;
};

}  // namespace kyv::ted::gui
