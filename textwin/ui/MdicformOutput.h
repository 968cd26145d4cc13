#pragma once
// The output commands of a text window (unit Mdicform): copying the selection
// or the current verse to the clipboard as RTF, appending to what is there,
// handing plain text to the notes editor when it is the clipboard's target,
// printing the window through the print dialog, saving the window's document
// as "Window.Rtf" for diagnosis, and the image window's menu.
//
// The pop-up menu's command table (MdicformPopup.h) runs these; "Clipboard
// Copy" and "Clipboard Append" perform the RTF commands.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "textwin/ui/PrintJobs.h"

#include <QString>
#include <QStringList>

class QObject;
class TMdiChild;

namespace MdicformOutput {

// What a text window hands the print dialog.
struct TPrintRequest {
    TPROpt FormType = prALL;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
    QString Range;
    QString PageTitle;
    TVerseListArray VerseList;
    TDataBaseOptions Options;
    TAltVersion AltVersions;
};


void PopMenuCopyRTFClick(TMdiChild *Child, QObject *Sender);
void PopMenuCopyAppendRTFClick(TMdiChild *Child, QObject *Sender);
void PopMenuPrintWindowClick(TMdiChild *Child, QObject *Sender);
void PopMenuSaveRTFTextClick(TMdiChild *Child, QObject *Sender);
// "Copy Window to Clipboard" is kept hidden and disabled, and Paste only
// carries the Ctrl+V shortcut in a window that cannot be edited: neither
// does anything when it runs.
void PopMenuCopyWindowClick(TMdiChild *Child, QObject *Sender);
void PopMenuPasteClick(TMdiChild *Child, QObject *Sender);
// A window without a text box (a picture) prints itself: its picture on the page.
void PrintForm(TMdiChild *Child);
void PopImgCopyClick(TMdiChild *Child, QObject *Sender);
void PopImgPrintClick(TMdiChild *Child, QObject *Sender);
void PopImgPrintAsIsClick(TMdiChild *Child, QObject *Sender);
void PopImgHelpClick(TMdiChild *Child, QObject *Sender);

// The print request of a window (what Print hands the dialog).
TPrintRequest PrintRequest(TMdiChild *Child);
// The lines of "Window.Rtf": the document's lines as RTF with Unicode
// escapes, wrapped into lines of at most Width characters; a line that ends
// a paragraph ("\par ") carries a line break of its own.
QStringList WindowRtfLines(const QStringList &MemoLines, int Width = 78);

} // namespace MdicformOutput
