/*
 * Provides helpers shared by the two check pages: filling their pickers, their display image,
 * their command hooks, and the follow-up after a successful send.
 */
#include "check/checkpage.h"

#include "base/types/commandrecords.h"
#include "catalogue/psids.h"
#include "comm/keyboardcommunicator.h"

#include <QComboBox>
#include <QDebug>

namespace kyv::vyro::gui {

namespace PS = sysex::PS;

namespace {

struct CheckPageCategoryEntry {
    const char *text;
    PS::Category category;
};

// Sets the picker order; each item's data is the category number, which callers read back instead
// of the row.
constexpr CheckPageCategoryEntry kCheckPageCategories[] = {
    {"PATCH", PS::Patch},
    {"TONE", PS::Tone},
    {"MELODY", PS::Melody},
    {"DRUM", PS::Drum},
    {"DRAWBAR", PS::Drawbar},
    {"LAYERTONE", PS::LayerTone},
    {"SYNTH", PS::Synth},
    {"DSP", PS::Dsp},
    {"ALL", PS::All},
    {"STEPSEQ", PS::StepSeq},
    {"STEPSEQCHAIN", PS::StepSeqChain},
    {"ARPEGGIODIR", PS::ArpeggioDir},
    {"PHRASEDIR", PS::PhraseDir},
    {"SPEC", PS::Spec},
};

}  // namespace

void fillCheckPageCategories(QComboBox *box, bool withBackup)
{
    for (const auto &entry : kCheckPageCategories) {
        if (entry.category == PS::All && !withBackup)
            continue;
        box->addItem(QString::fromLatin1(entry.text), int(entry.category));
    }
}

void fillCheckPageMemTypes(QComboBox *box)
{
    // The item order differs from the enum values (Store is 2 but comes second), so pages must use
    // the item data, not the index.
    box->addItem(QStringLiteral("User"), int(PS::User));
    box->addItem(QStringLiteral("Store"), int(PS::Store));
    box->addItem(QStringLiteral("Preset"), int(PS::Preset));
}

QString checkPageLcdImage()
{
    return QStringLiteral(":/lcd/loading.lcd");
}

comm::CommandHooks checkPageHooks(QAbstractButton *cancel, QObject *page, const char *suspendSignal)
{
    comm::CommandHooks hooks;
    hooks.canceller = cancel;
    // Uses an old-style signal string; the command connects the button's clicked() to its cancel.
    hooks.cancelSignal = SIGNAL(clicked());
    hooks.suspender = page;
    hooks.suspendSignal = suspendSignal;
    return hooks;
}

void finishCheckPageSend(comm::KeyboardCommunicator *communicator, const comm::BulkSendCommandResult &sent)
{
    qDebug() << "No Error";
    // Queued for the block's category and number whatever its memory type; only User sends also
    // change the panel below.
    communicator->registerMultipleBulkSendEndCommand(PS::Category(sent.category), sent.number);
    if (sent.memType == PS::User) {
        // Selects the category just written on the keyboard's panel.
        qDebug() << "SYSTEM_PS_CATEGORY_ID:" << sent.category;
        communicator->sendParameter(PS::System, PsId::System::PsCategory,
                                    static_cast<unsigned int>(sent.category), 0, 0, {}, PS::User);
    }
}

}  // namespace kyv::vyro::gui
