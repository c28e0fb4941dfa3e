#pragma once

#include "catalogue/psutility.h"

#include <QDialog>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QRadioButton;
class Ui_EditDataSelector;

namespace kyv::vyro::data {
class DataCategory;
}

namespace kyv::ped::gui {

// The modal dialog that picks one data area of the keyboard: a memory type (Preset,
// User or a special choice), for tones a timbre, and an area from a list of labels and
// names. Preset names come from the model's lists; user names are read from the keyboard
// one area after the other while the user list is shown.
class EditDataSelector : public QDialog
{
    Q_OBJECT

public:
    using Category = kyv::vyro::sysex::PS::Category;
    using MemType = kyv::vyro::sysex::PS::MemType;
    using DataCategory = kyv::vyro::data::DataCategory;

    struct Data {
        int memType = 1;
        int category = 9;
        int area = 0;
        QString areaText;
        // The chosen row's data name.
        QString name;
    };

    explicit EditDataSelector(QWidget *parent = nullptr);
    ~EditDataSelector() override;

    void setState(const Data *d);
    void setStateForLooper(const Data *d);
    void setupForDsp();
    void setupForEtcPartToneSelection();
    void setupForUserAreaSelector(Category category, int area);
    void assignEditedInfo(const QSet<QString> &areaTexts);

    // While one stands, a store area's name is read from the keyboard once: every button
    // that shows that area during one change of the user's (a zone's tone and the mixer
    // strip of that part) takes the name read first. Scopes nest; a failed read is not kept.
    class NameReadOnce
    {
    public:
        NameReadOnce();
        ~NameReadOnce();
        NameReadOnce(const NameReadOnce &) = delete;
        NameReadOnce &operator=(const NameReadOnce &) = delete;
    };

    static QPair<QString, QString> getDataSelectorButtonText(Category category, MemType memType, int area,
                                                             const QStringList &options);
    static QPair<QString, QString> getDataSelectorButtonText(Category category, MemType memType, int area);
    static QString areaNumberToUiString(Category category, MemType memType, int area,
                                        const QStringList &options);

    Category m_category = kyv::vyro::sysex::PS::Synth;
    QHash<Category, QRadioButton *> m_timbreButtons;
    bool m_closed = false;
    Data *m_data;
    QSet<QString> m_editedAreaTexts;
    bool m_looperMode = false;
    QSet<int> m_requestedAreas;
    int m_errorRetryCount = 0;

    // Consecutive failed name reads after which a row shows the error.
    static constexpr int MaxErrorRetries = 10;

public slots:
    void onSelectMemory();
    void onSelectTimbre();
    void onPsDataGot(QVariant value);
    void on_ok_clicked();
    void on_cancel_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui_EditDataSelector> m_ui;
    void setupTimbreRadioButton(QRadioButton *button, Category category);
    int selectedMemType() const;
    QRadioButton *memTypeToRadioButton(int memType) const;
    QStringList presetDataList(const DataCategory *category) const;
    QStringList specialDataList(const DataCategory *category) const;
    void switchDataList(const DataCategory *category, int row);
    void goToNextPsDataGetting(Category category, int area);
};

}  // namespace kyv::ped::gui
