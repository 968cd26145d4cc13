#pragma once
// What the workbench knows of the module it works on, without its widgets:
// the selected module, the progress kept in the module's "Form Values" note
// (note 4), the item index built from the item notes and the check of an
// item note's headers. TLanguageTranslationToolForm is built on it; tests
// drive it headless on a note set the engine wrote.
#include "core/KyvTypes.h"
#include "core/Keywords.h"
#include "notes/MemoChkPt.h"
#include "platform/StringList.h"
#include "translation/LanguageTranslationTool.h"

#include <QString>

#include <functional>

namespace LanguageTranslationTool {
// The English names of the languages a new module can be made for (every
// language but "Undefined"), in the class library's order.
QStringList NewModuleLanguageNames();
} // namespace LanguageTranslationTool

struct TFormStatus {
    int FirstItemNmbr = 0;
    int CurrentItemNmbr = 0;
    int LastItemNmbr = 0;
    int LastReadItemNmbr = -1;
};

class TLanguageTranslationToolState {
public:
    TLanguageTranslationToolState() = default;
    virtual ~TLanguageTranslationToolState() = default;

    TFormStatus FormStatus;
    TNoteType NoteType = TPC;
    TNotePtr NotePtr = -1;
    QString ModuleAbr;
    bool FormInitializedFlg = false;
    bool ChangeFlg = false;
    bool BackupReminderIntervalFlg = false;
    // The export start date as the File Functions tab shows it.
    QString SelectFromDate;
    Keywords::TParms Parms;

    // Selects the module for the calls below (it must be in the catalogue).
    bool SetModule(const QString &Abbr);

    // ---- item index
    bool BuildItemIndex();
    bool LoadItemIndex(const TStringList &Values);
    QString SaveItemIndex() const;
    bool IsFormItemIndexInitialized();
    int FindNoteNmbr(int ItemNmbr);
    int LastNote() const;
    bool CheckIntegrityOfNoteHeaders(const QString &Sender, int ItemNmbr);
    // The header walk over the lines of item note NoteNmbr: the error, empty
    // when the note is well formed. ItemNmbr becomes the item the walk stopped
    // at once it is known.
    static QString CheckItemNoteLines(const TStringList &Lines, int NoteNmbr, int &ItemNmbr);

    // ---- progress (note 4)
    bool FormCreateInitialFormStatus();
    bool FormCloseSaveFormStatus();
    // Forgets the progress, deletes note 4 and clears the Translate tab, the
    // go-to item ("0") and the publisher log; false when note 4 could not be
    // deleted.
    bool FormReset();

    // A note of the selected module; false when it cannot be read.
    bool ReadNote(int NoteNmbr, TStringList &Lines) const;

    // ---- the item on the Translate tab (LanguageTranslationItems.cpp)
    // The item shown; -1 when none is loaded.
    int TranslatedTag = -1;
    // The English and the translation as loaded or last saved.
    QString EnglishTextForTranslation;
    QString TextToTranslate;
    // Blanks around the translation of the item read last, put back on save.
    QString TranslationLeadingSpaces;
    QString TranslationTrailingSpaces;
    // Note of the item read last, the line of its end header, its stamp.
    int NoteNmbr = -1;
    int NoteLine = -1;
    QString NoteTimeStamp;
    // Characters per line when item text is wrapped.
    int LanguageTranslationLineSize = 60;
    TCheckPointMemo CheckPointMemo;
    bool NextEnabled = true;
    bool PreviousEnabled = true;

    bool GetNote(TStringList &Lines, int ItemNmbr, QString &TimeStamp);
    bool GetEnglishFromNote(const TStringList &ItemLines, TStringList &English, int ItemNmbr);
    bool GetTranslationFromNote(const TStringList &ItemLines, TStringList &Translation, int ItemNmbr,
                                const TStringList &English);
    static int FindItemInNote(const TStringList &NoteLines, int ItemNmbr);
    int FindEndOfItemInNote(const TStringList &NoteLines, int ItemNmbr);
    static int FindStartOfTranslatedText(const TStringList &ItemLines, int ItemNmbr);
    void BuildNote(const QString &Sender, TStringList &Lines, const TStringList &English,
                   const TStringList &Translated, int ItemNmbr, const QString &TimeStamp);
    // Saves the item shown from the two memos.
    bool PutNote(const QString &Sender, int ItemNmbr);
    bool PutNote(const QString &Sender, int ItemNmbr, const TStringList &English, const TStringList &Translated,
                 const QString &TimeStamp);
    bool DeleteNote(int NoteNmbr);
    // Adds "??? " + each line of Errors to the translation of the item
    // unless it already holds an error; false on any failure.
    bool AppendToTranslatedText(int ItemNmbr, const TStringList &Errors);
    int ValidateItemNmbr(int ItemNmbr) const;
    void SetCurrentItemNmbr(int ItemNmbr) { FormStatus.CurrentItemNmbr = ItemNmbr; }
    bool IsTranslatedTextLoaded() const { return TranslatedTag != -1; }
    bool IsTranslatedTextChanged() const;
    bool IsEnglishTextChanged() const;
    void ForceUpdate() { TextToTranslate.clear(); }
    void TranslateTextReset();
    bool IsTextToTranslate(const TStringList &ItemLines, int ItemNmbr);
    bool LoadTextForTranslation(const TStringList &ItemLines, int ItemNmbr);
    bool CheckTabCount();
    bool CheckClosedCaptionTextLength(bool Ask);
    void StatusUpdate();

    // ---- the Translate tab's commands
    // FromControl: pressed by the user, so items with nothing to translate
    // are passed over.
    bool CmdNextClick(bool FromControl = true);
    bool CmdPreviousClick();
    bool CmdGoToItemClick(const QString &GoToText);
    // Searches the items after the go-to number; false when nothing is found.
    bool CmdFindTextClick(const QString &SearchText);
    void CmdFindNextClick(const QString &SearchText);
    void CmdFormatClick();
    void CmdDeleteErrorsClick();
    void UnDo();
    void CheckPointPush();

    static QString GetLeadingSpaces(const QString &S);
    static QString GetTrailingSpaces(const QString &S);
    static int CountItems(const QString &Sub, const QString &S);

    // ---- what the window shows; the form overrides these
    virtual QString EnglishMemo() const { return englishMemo_; }
    virtual QString TranslatedMemo() const { return translatedMemo_; }
    virtual void SetEnglishMemo(const QString &Text) { englishMemo_ = Text; }
    virtual void SetTranslatedMemo(const QString &Text) { translatedMemo_ = Text; }
    virtual QString GoToItemText() const { return goToItem_; }
    virtual void SetGoToItemText(const QString &Text) { goToItem_ = Text; }

protected:
    virtual bool IsShiftHeld() const { return false; }
    virtual void HideCharacterGrid() {}
    virtual void SmartMouseClear() {}
    // After an item was shown: caret to the start, focus on the translation.
    virtual void TranslatedMemoShown() {}
    // The memo state an undo goes back to, and its restoration.
    virtual TCheckPoint MemoCheckPoint() const;
    virtual void RestoreCheckPoint(const TCheckPoint &Entry);
    virtual void HighLightTranslated(const QString &) {}
    virtual void ShowTranslateTab() {}
    virtual void NavigationChanged() {}
    virtual void BackupReminder() {}

    // The workbench's status field; the form shows it.
    virtual void ShowStatus(const QString &) {}
    // The default names of the publisher's files (built by the publisher functions).
    virtual void SetDefaultFileNames() {}
    virtual void BusyCursor(bool) {}
    // The rest of a reset on the form: "OK" enabled, the list of English
    // files emptied.
    virtual void FormResetControls() {}

private:
    bool DeriveFormStatusFromNoteFiles();
    // Next's and Previous's opening: the item shown is stored (false when
    // it is not) and the translated text cleared.
    bool LeaveCurrentItem(const QString &Command);
    QString englishMemo_;
    QString translatedMemo_;
    QString goToItem_;
};
