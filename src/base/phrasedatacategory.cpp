/*
 * Gives the Phrase category's fixed answers and its shared instance. The category accepts two file
 * kinds, its own and standard MIDI files, and asks for both area and whole-data size checks.
 */
#include "base/phrasedatacategory.h"

#include "base/fileiconsource.h"

namespace kyv::vyro::data {

const PhraseDataCategory *phraseDataCategory()
{
    // Built once on the first call; the constructor is private, so this is the only object.
    static const PhraseDataCategory category;
    return &category;
}

QString PhraseDataCategory::fileExtension() const { return QStringLiteral(".ZPH"); }
QIcon PhraseDataCategory::icon() const { return QIcon(QStringLiteral(":/images/phrase24.png")); }
QIcon PhraseDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/phrase16.png")); }
QString PhraseDataCategory::name() const { return QStringLiteral("Phrase"); }
QString PhraseDataCategory::id() const { return QStringLiteral("PHRASE"); }
PS::Category PhraseDataCategory::psId() const { return PS::PhraseDir; }
bool PhraseDataCategory::memoryDisplayRequired() const { return true; }
int PhraseDataCategory::psInitialDataSize() const { return 40; }
bool PhraseDataCategory::deletable() const { return true; }
bool PhraseDataCategory::isFixedUserName() const { return false; }
bool PhraseDataCategory::areaSizeLimitCheckingRequired() const { return true; }
QString PhraseDataCategory::presetDataListResourceName() const { return QStringLiteral("PresetPhraseNameList.txt"); }
DataCategory::SendingOrderGroup PhraseDataCategory::sendingOrderGroup() const { return Group2; }


// The computer's phrase list shows standard MIDI files too; they are converted before
// they are sent.
QStringList PhraseDataCategory::fileExtensions() const
{
    // Other code relies on this order: index 0 is the native ".ZPH" and index 1 is ".MID", and
    // icon(int) picks by that index.
    return {fileExtension(), QStringLiteral(".MID")};
}

QIcon PhraseDataCategory::icon(int extensionIndex) const
{
    // Any index other than 0 gets the icon FileIconSource gives for "mid".
    return extensionIndex == 0 ? icon() : etc::FileIconSource::icon(QStringLiteral("mid"));
}

bool PhraseDataCategory::entireDataSizeCheckingRequired() const { return true; }

}  // namespace kyv::vyro::data

#include "moc_phrasedatacategory.cpp"
