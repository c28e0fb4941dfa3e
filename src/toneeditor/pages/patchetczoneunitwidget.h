#pragma once

#include "editor/editorwidgetbase.h"

#include <QList>

#include <memory>

namespace Ui {
class PatchEtcZoneUnitWidget;
}

namespace kyv::ted::gui {

// One keyboard zone of a performance (category 2, block {zone}): its enable, key range,
// bend range, octave shift, transpose and the enables of the controllers. The key range
// keeps low at or below high. The switches fall back to on in zone 1 and off in the
// other zones. "Func Sw" and "Slider" have no parameter and only toggle their look.
class PatchEtcZoneUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    PatchEtcZoneUnitWidget(int zone, QWidget *parent = nullptr);
    ~PatchEtcZoneUnitWidget() override;

    void initialize() override;
    void setPsDataValueFromParts(QWidget *part, QString value) override;
    QString getDefaultValueFromParts(EditorPartsMixin *part) override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

    int zone() const { return m_zone; }

private:
    std::unique_ptr<Ui::PatchEtcZoneUnitWidget> m_ui;
    const int m_zone;
};

// The four zone units of a performance, zone 1 on top.
class PatchEtcZoneUnitContainerWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    static constexpr int ZoneCount = 4;

    explicit PatchEtcZoneUnitContainerWidget(QWidget *parent = nullptr);
    ~PatchEtcZoneUnitContainerWidget() override;

    void initialize() override;
    Category category() const override { return kyv::vyro::sysex::PS::Patch; }

    const QList<PatchEtcZoneUnitWidget *> &zoneUnits() const { return m_zoneUnits; }

private:
    QList<PatchEtcZoneUnitWidget *> m_zoneUnits;
};

}  // namespace kyv::ted::gui
