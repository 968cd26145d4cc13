#pragma once
// What the workbench knows of the module it works on, without its widgets:
// the selected module, the progress kept in the module's "Form Values" note
// (note 4), the item index built from the item notes and the check of an
// item note's headers. TLanguageTranslationToolForm is built on it; tests
// drive it headless on a note set the engine wrote.
#include "core/KyvTypes.h"
#include "core/Keywords.h"
#include "platform/StringList.h"
#include "translation/LanguageTranslationTool.h"

#include <QString>

#include <functional>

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
    // Forgets the progress and deletes note 4.
    bool FormReset();

    // A note of the selected module; false when it cannot be read.
    bool ReadNote(int NoteNmbr, TStringList &Lines) const;

protected:
    // The workbench's status field; the form shows it.
    virtual void ShowStatus(const QString &) {}
    // The default names of the publisher's files (built by the publisher functions).
    virtual void SetDefaultFileNames() {}
    virtual void BusyCursor(bool) {}

private:
    bool DeriveFormStatusFromNoteFiles();
};
