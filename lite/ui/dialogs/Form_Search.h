#pragma once
// The search dialog: the user writes a search expression (with buttons for
// the operators and wildcards), picks the module, word or phrase mode and the
// verse range. It does not search: Search stores the request in the user
// settings and ends the dialog, and the main window's completion runs it in
// the search window. Its range tab takes a range as text, a bound picked with
// the passage picker or a named range of the message file.
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/user/Forms_Modal.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TDataBase;

class TFormSearch : public TModalDialog {
public:
    explicit TFormSearch(QWidget *owner);
    void FormResize() override;
    void FormRescale();

    // Prepares the dialog before it is shown: the last request, then the
    // given module (when not empty) and search text.
    void FormSearchExecute(const QString &moduleAbr, const QString &searchText);
    void FormLoadSearchModules(int noteType);
    void FormInitializeText(bool phrase);
    void FormatSearchRange();
    void SetSearchDatabase(TDataBase *database, bool reset);
    void SetSearchRange(int index);
    void AddToSearchText(const QString &text, bool separate);
    bool PhraseMode() const;

    void CmdSearchClick();
    void CmdExitClick();
    void CmdAndClick() { AddToSearchText(QStringLiteral("&"), true); }
    void CmdOrClick() { AddToSearchText(QStringLiteral("|"), true); }
    void CmdNotClick() { AddToSearchText(QStringLiteral("~"), true); }
    void CmdProximityClick() { AddToSearchText(QStringLiteral("@"), true); }
    void CmdWildWordClick();
    void CmdWildCharacterClick() { AddToSearchText(QStringLiteral("?"), false); }
    void CmdAnyWordsClick();
    void CmdSearchWordPhraseClick();
    void SearchModuleChange();
    void SearchRangeChange();
    void SearchRangesChange();
    void SetTab(int index);
    int TabIndex() const { return tab_; }
    // The passage picker's answers for the two bounds.
    void ProcessSetLowerRange(TDataBase *database, int verse);
    void ProcessSetUpperRange(TDataBase *database, int verse);

    QString _SearchModuleAbr;
    QString SearchPhraseButtonText, SearchWordButtonText;
    QString LowerRangeCaption, UpperRangeCaption;
    QStringList Ranges;
    TDataBase *SearchDatabase = nullptr;
    int LowerVerseRange = -1, UpperVerseRange = -1;
    TResizeInfo ResizeInfo;
    float ScaleWidth = 1.0f, ScaleHeight = 1.0f;

    QWidget *BasePanel = nullptr, *ActionPanel = nullptr, *TabControl = nullptr;
    QPushButton *TabSearch = nullptr, *TabRange = nullptr;
    QWidget *PanelSearchParmeters = nullptr, *PanelSearchlRange = nullptr;
    QLabel *SearchTextLab = nullptr, *SearchOperatorLab = nullptr, *SearchModuleLab = nullptr;
    QLabel *SearchRangeCopyLab = nullptr, *SearchRangeLab = nullptr;
    QComboBox *SearchText = nullptr, *SearchModule = nullptr, *SearchRange = nullptr;
    QPushButton *CmdAnd = nullptr, *CmdOr = nullptr, *CmdNot = nullptr, *CmdProximity = nullptr;
    QPushButton *CmdWildWord = nullptr, *CmdWildCharacter = nullptr, *CmdAnyWords = nullptr;
    QPushButton *CmdSearchWordPhrase = nullptr, *SearchRangeCopy = nullptr;
    QListWidget *SearchRanges = nullptr;
    QPushButton *CmdSearch = nullptr, *CmdExit = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void OpenPicker(bool lower);
    int tab_ = 0;
    bool loading_ = false;
};

namespace Form_Search {

// The search dialog prepared over the module and text and shown with
// Completion for its Search; false when it is in use.
bool ShowSearch(const QString &moduleAbr, const QString &searchText, Forms_Modal::TModalCallback completion);

} // namespace Form_Search
