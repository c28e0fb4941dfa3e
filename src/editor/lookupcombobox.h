#pragma once

#include "editor/editorpartscombobox.h"

class QFont;
class QListView;
class QSortFilterProxyModel;

namespace kyv::ted::gui {

// An editable combo-box part that searches: typing opens a pop-up list of the items
// whose text contains the typed text, in any letter case; Return or a click chooses one,
// Escape closes the list and puts the current item's text back. The value handling is
// that of EditorPartsComboBox.
class LookupComboBox : public EditorPartsComboBox
{
    Q_OBJECT

public:
    explicit LookupComboBox(QWidget *parent = nullptr);
    ~LookupComboBox() override;

    void setWidgetFont(QFont &font);
    void showPopup() override;

    // Made on first use: most boxes of a page are never searched, and a page holds
    // a hundred of them.
    QListView *candidateList() const;
    bool isCandidateListShown() const { return m_candidateListShown; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void showCandidate();
    void changeSearchText(const QString &text);
    void decideCurrentCandidate();

private:
    void createCandidateList();

    QSortFilterProxyModel *m_proxy = nullptr;
    QListView *m_candidateList = nullptr;
    bool m_candidateListShown = false;
    // setWidgetFont() was called: the candidate list takes the font when it is made.
    bool m_widgetFontSet = false;
};

}  // namespace kyv::ted::gui
