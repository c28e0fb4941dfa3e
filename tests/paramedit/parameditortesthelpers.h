#pragma once

#include "../editor/editortesthelpers.h"
#include "messageboxrecorder.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "catalogue/psids.h"
#include "editor/editorpartscombobox.h"
#include "editor/undobuffer.h"
#include "files/zqdatafilefactory.h"
#include "midi/sysex.h"
#include "paramedit/parametereditorpage.h"
#include "paramedit/parametereditorwidget.h"
#include "psdata/areaswitchinfo.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "ui/messagedialog.h"
#include "ui/waitingnotifierwindow.h"

#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace PS = kyv::vyro::sysex::PS;

namespace zqtest {

// A tab of the parameter editor made of test pages against the simulated ZQ-M4: each
// test page binds one combo box (two or three listed values) where the test names a
// parameter, so edits go through the page's edit path and leave undo steps.
class ParamEditTabTest : public EditorKeyboardTest
{
protected:
    using Tab = kyv::ped::gui::ParameterEditorWidget;
    using Page = kyv::ped::gui::ParameterEditorPage;

    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
        kyv::vyro::file::registerDataFileFactory();
        kyv::vyro::gui::MessageDialog::initialize();
        kyv::vyro::gui::WaitingNotifierWindow::setSuppression(true);
        using kyv::ted::data::PsItemStringTable;
        PsItemStringTable::s_instance.assign({PS::Melody, kyv::PsId::Melody::EditVibratoType.id},
                                             {QStringLiteral("Sine"), QStringLiteral("Triangle"),
                                              QStringLiteral("Saw")});
        PsItemStringTable::s_instance.assign({PS::Tone, kyv::PsId::Tone::LineSelect.id},
                                             {QStringLiteral("Off"), QStringLiteral("On")});
        tab = std::make_unique<Tab>();
    }
    void TearDown() override
    {
        tab.reset();
        for (const QPointer<TestPage> &editor : std::as_const(ownedEditors))
            delete editor.data();
        ownedEditors.clear();
        kyv::ted::gui::UndoBuffer::setClock({});
        kyv::vyro::gui::WaitingNotifierWindow::setSuppression(false);
        EditorKeyboardTest::TearDown();
    }

    // The parameter a test page of the category binds, where it binds one.
    static const kyv::vyro::sysex::PS::ParamId *boundParameter(PS::Category category)
    {
        static const auto melody = kyv::PsId::Melody::EditVibratoType;
        static const auto tone = kyv::PsId::Tone::LineSelect;
        if (category == PS::Melody)
            return &melody;
        if (category == PS::Tone)
            return &tone;
        return nullptr;
    }

    // A tab page of `category` holding test pages of `editors` in that order, set up on
    // the tab as the root sets up its pages; the data-name field is a plain line edit.
    Page *makePage(PS::Category category, const QList<PS::Category> &editors,
                   kyv::vyro::data::AreaSwitchInfo *info)
    {
        auto *page = new Page;
        info->setParent(page);
        page->setPsIndividualInfo(category, info);
        for (PS::Category editorCategory : editors) {
            // Made without a parent, as the root's pages make some of theirs; deleted at
            // the end of the test unless something took it over and deleted it before.
            auto *editor = new TestPage(editorCategory);
            ownedEditors.append(editor);
            if (const auto *id = boundParameter(editorCategory)) {
                auto *combo = new kyv::ted::gui::EditorPartsComboBox(editor);
                combos[editor] = combo;
                const auto row = *id;
                editor->onInitialize = [combo, row](TestPage *self) { self->setupParts(combo, row, {}, 0); };
            }
            tab->setupEditorWidget(editor);
            page->m_editorWidgets.append(editor);
        }
        page->m_dataNameLineEdit = new QLineEdit(page);
        return page;
    }

    TestPage *editor(Page *page, int index) const { return static_cast<TestPage *>(page->m_editorWidgets.at(index)); }
    kyv::ted::data::PsDataContainer *container(Page *page, int index) const
    {
        return page->m_editorWidgets.at(index)->container();
    }
    // An edit as the user makes it: the page's combo box moves to `index`.
    void edit(Page *page, int editorIndex, int index) { combos.value(editor(page, editorIndex))->setCurrentIndex(index); }
    QString shown(Page *page, int editorIndex) const { return combos.value(editor(page, editorIndex))->currentText(); }

    // The keyboard's user area of one editor page holds a set packed from `values`
    // (key to display string) over the category's defaults.
    void putUserArea(PS::Category category, quint32 number, const QList<QPair<QString, QString>> &values)
    {
        putArea(category, PS::User, number, values);
    }
    // The same for any area: a Preset or Store area the keyboard holds is what it loads
    // into its edit area when that area is chosen.
    void putArea(PS::Category category, PS::MemType memType, quint32 number,
                 const QList<QPair<QString, QString>> &values)
    {
        QObject owner;
        auto *set = new kyv::ted::data::PsDataContainer(category, &owner);
        set->assign(values);
        keyboard->setArea(category, memType, number,
                          kyv::ted::data::PsAllParameterHandler::psDataToBinary(set));
    }
    // The same with raw values of common parameters.
    void putUserAreaRaw(PS::Category category, quint32 number,
                        const QList<QPair<kyv::vyro::sysex::PS::ParamId, unsigned int>> &values,
                        PS::MemType memType = PS::User)
    {
        QObject owner;
        auto *set = new kyv::ted::data::PsDataContainer(category, &owner);
        set->unlock();
        for (const auto &value : values)
            set->setData(value.second, value.first.id, {}, 0, false);
        keyboard->setArea(category, memType, number,
                          kyv::ted::data::PsAllParameterHandler::psDataToBinary(set));
    }
    static QString keyOf(const kyv::vyro::sysex::PS::ParamId &id)
    {
        return kyv::ted::data::PsDataContainer::getKey(id.category, id.id, {}, 0);
    }

    // The communication messages shown so far (they arrive through the event loop).
    int communicationErrors()
    {
        QCoreApplication::processEvents();
        int n = 0;
        for (const QString &text : boxes.texts())
            n += text.section(QLatin1Char('\n'), 0, 0) == QStringLiteral("Communication Error") ? 1 : 0;
        return n;
    }

    // Whether a message is the request drain() puts behind everything else.
    static bool isDrainMarker(const QByteArray &message)
    {
        const ParamMessage m = ParamMessage::parse(message);
        return m.is(kyv::vyro::sysex::IPR, PS::System, 3);
    }
    // What the computer sent since the last clear, without drain()'s own requests;
    // parameter messages of one action, or every message.
    QList<ParamMessage> paramsSent(int action)
    {
        QList<ParamMessage> out;
        for (const QByteArray &message : messagesSent()) {
            const ParamMessage m = ParamMessage::parse(message);
            if (m.action == action)
                out.append(m);
        }
        return out;
    }
    QList<QByteArray> messagesSent()
    {
        drain();
        QList<QByteArray> out;
        for (const QByteArray &message : sent()) {
            if (!isDrainMarker(message))
                out.append(message);
        }
        return out;
    }

    MessageBoxRecorder boxes;
    std::unique_ptr<Tab> tab;
    QList<QPointer<TestPage>> ownedEditors;  // those makePage made
    QHash<TestPage *, kyv::ted::gui::EditorPartsComboBox *> combos;
};

}  // namespace zqtest
