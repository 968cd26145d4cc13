#pragma once
// The book dialog: a module's table of contents (an "$Index" note) as a list
// of titles. Choosing a title shows that chapter of the book in the books or
// dictionaries window, or the picture of an image module.
//
// The note's lines end with the paragraph mark. A line whose first token
// begins with "$Index" names the next module slot ("$Index n Module"; the
// note's own module when no module is named); every other line is a key
// (slot x 100000 + chapter), a blank and a title.
#include "lite/ui/dialogs/ExitDialog.h"

#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;

class TFormBook : public TExitDialog {
public:
    explicit TFormBook(QWidget *owner);
    // Shows note N of the module (-1: its primary index note); nothing is
    // reloaded when the same dialog id, module and note are asked again.
    void FormBookInitialize(TModalForm id, const QString &moduleAbr, int noteNumber);
    void FormBookInitial(const QString &moduleAbr, int noteNumber);
    void LoadBookChapterIndex(const QString &note, const QString &moduleAbr);
    void CmdOKClick();
    void CmdExitClick() override;
    void FormBookProcess(const QString &moduleAbr, int chapter);
    QString ToString() const;

    int BookChapter = -1;
    QString BookIndexModuleAbr;
    QString BookTitle, DictionaryTitle;
    QString FormModuleAbr;
    int FormModuleIndex = -1;
    TModalForm ModalForm = mfUndefined;
    QStringList Items;
    QStringList Modules;
    QList<qint32> ModuleIndexPtrs;
    // How many times the list was read from a note (a repeated request reads nothing).
    int LoadCount = 0;

    QWidget *SelectionAreaPanel = nullptr;
    QLabel *BookTitleLab = nullptr;
    QListWidget *BookTableOfContents = nullptr;
};

namespace Form_Book {

// The first token at 1-based Position (the start of the note's text by default) begins with "$Index".
bool IsIndex(const QString &text);
bool IsIndex(const QString &text, int position);
inline int BookModuleIndex(int key) { return key / 100000; }
inline int BookChapterIndex(int key) { return key % 100000; }
int GetPrimaryModuleIndex(const QString &moduleAbr);
// Prepares and shows the book dialog of Id when it is free.
bool ShowBook(TModalForm id, const QString &moduleAbr, int noteNumber);
// The lines of an index note, the last one also when no paragraph mark closes it.
QStringList NoteLines(const QString &note);

} // namespace Form_Book
