#pragma once

#include "catalogue/psutility.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace kyv::ted::data {

class PsDataList;

// Writes parameter sets as C source: each container file becomes one initializer of the
// keyboard's C structure, its category's template (":/tmpl/ps_<name>.c.tmpl") with every
// "$$key$$" mark replaced by the value's raw number; unless asked otherwise, a value
// outside its parameter's range is written as the nearest one inside it, the value the
// editors show and send. Static only; GUI thread.
//
// The writing functions open the device themselves and close it at the end; a device
// that cannot be opened throws its error text as a QString.
class CSourceGenerator
{
public:
    using Category = kyv::vyro::sysex::PS::Category;
    using MemType = kyv::vyro::sysex::PS::MemType;

    CSourceGenerator() = delete;

    // The template's bytes; empty when the category has none.
    static QByteArray getTemplateData(Category category);

    // How the values of the sets are written: as the editors show and send them (a value
    // outside its parameter's range as the nearest one inside it; a listed value of a set
    // file read by its list, as the tone editor's windows read one), or as they stand, for
    // sets a program computed itself (a wave's address past the range is no value to
    // bring into it unseen).
    enum class Values { FittedToRanges, ReadAsSetFiles, AsStored };

    static void generate(Category category, MemType memType, const QStringList &files, QIODevice *device,
                         bool isConst, bool withFrame, Values values);
    static void generate(Category category, MemType memType, const QStringList &files, QIODevice *device,
                         bool isConst, bool withFrame);
    static void generate(Category category, MemType memType, const QStringList &files, QIODevice *device,
                         bool isConst, Values values);
    static void generate(Category category, MemType memType, const QStringList &files, QIODevice *device,
                         bool isConst);
    static void generateOne(Category category, MemType memType, const QString &file, QIODevice *device,
                            bool isConst);
    // An enumeration of the list's group ranges; nothing at all (the device is not even
    // opened) for a list without groups.
    static void generateGroupHeader(Category category, MemType memType, const PsDataList &list, QIODevice *device);
};

}  // namespace kyv::ted::data
