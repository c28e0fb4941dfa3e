/*
 * Declares the layer tone file: a Tone body then a LayerTone body, with LayerTone deciding the
 * data version.
 */
#include "files/zqlayertonedatafile.h"

namespace kyv::vyro::file {

namespace PS = sysex::PS;

QString ZqLayerToneDataFile::fileExt() const { return QStringLiteral("ZLT"); }
QString ZqLayerToneDataFile::description() const { return QStringLiteral("Vorn-Layer Tone File"); }
QList<PS::Category> ZqLayerToneDataFile::categories() const { return {PS::Tone, PS::LayerTone}; }
PS::Category ZqLayerToneDataFile::mainCategory() const { return PS::LayerTone; }

}  // namespace kyv::vyro::file
