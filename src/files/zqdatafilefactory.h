#pragma once

#include "base/datafilefactory.h"

namespace kyv::vyro::file {

// Creates the keyboard data file of each data category (by the category's psId()).
class ZqDataFileFactory : public data::DataFileFactory
{
public:
    QSharedPointer<AbstractFile> create(sysex::PS::Category psId) const override;
    QList<QByteArray> bodies(const AbstractFile &file) const override;
    bool load(AbstractFile &file, const QByteArray &bytes) const override;
};

// Makes the data categories create their files through ZqDataFileFactory. Called once
// at start-up (and by tests); further calls change nothing.
void registerDataFileFactory();

}  // namespace kyv::vyro::file
