#pragma once

#include "catalogue/psutility.h"

#include <QObject>
#include <QVector>

namespace kyv::vyro::data {

// For one tab of the parameter editor: which keyboard parameter holds the keyboard's
// current selection, how a position in the tab's selector becomes that parameter's
// value, how to read the selection back as memory type and area, which editor page the
// keyboard's current data needs, and whether and how the selection is switched. Every
// keyboard access blocks the calling (GUI) thread through the editor communicator.
class AreaSwitchInfo : public QObject
{
    Q_OBJECT

public:
    explicit AreaSwitchInfo(QObject *parent = nullptr);
    ~AreaSwitchInfo() override;

    // Category, id, block numbers and data index of the selection parameter.
    virtual sysex::PS::Category category() const = 0;
    virtual unsigned short psId() const = 0;
    virtual QVector<unsigned short> psBlock() const;
    virtual unsigned short psIndex() const;
    // A selector index (a preset index, or the preset count plus a store index) to the
    // value of the selection parameter.
    virtual unsigned int listIndexToArea(unsigned int index) const = 0;
    // The editor page the keyboard's current data needs.
    virtual sysex::PS::Category getPageCategoryFromKeyboard() const = 0;
    // Reads the keyboard's selection as memory type and area; false (outputs untouched)
    // when the keyboard does not answer.
    virtual bool getCurrentMemTypeAndAreaFromKeyboard(sysex::PS::MemType *memType, unsigned int *area) const = 0;
    virtual bool isRequiredAreaSwitch() const = 0;
    // Whether the switch is done by exeSpecialWay instead of writing the parameter.
    virtual bool isSpecialWay() const;
    virtual void exeSpecialWay(unsigned int value) const;

    // The selection parameter's current value (read with block numbers 0 and index 0);
    // -1 when the keyboard does not answer.
    int getCurrentAreaFromKeyboard() const;
};

}  // namespace kyv::vyro::data
