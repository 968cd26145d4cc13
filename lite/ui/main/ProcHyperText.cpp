/*
 * Turns a piece of tapped text into an opened window or dialog. ProcessHypertext strips the markup
 * round the text and picks a route by its first character. ProcessLink has the link parsed, sends
 * verses to the cross-reference window, and offers any other target to ProcessIndices first and to
 * ShowItem only when that declines. A painter made on the way is refreshed once, at the end of
 * ProcessLink. True from ProcessLink means that the text was recognised as a link, not that
 * something was opened.
 */
#include "lite/ui/main/ProcHyperText.h"

#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBHyperText.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/dialogs/Form_Book.h"
#include "lite/ui/dialogs/Form_Image.h"
#include "lite/ui/dialogs/Form_Library.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/text/PaintDictionary.h"
#include "lite/ui/text/PaintXrefs.h"
#include "lite/ui/text/Producers.h"
#include "lite/ui/user/Forms_Modal.h"
#include "lite/ui/user/History.h"
#include "lite/ui/user/User.h"

namespace ProcHyperText {

namespace {

using namespace DBVersionText;
constexpr int mcDictionary = 8, mcLibraryIndex = 19, mcThemes = 21;

// A new painter over the one of the module's sub-tab in window Id (made when
// the window has none for it yet); none when the module is not catalogued.
TPaint *OpenPainter(TWindowId id, const QString &moduleAbr)
{
    TFormMain *form = Form_Main::FormMain;
    TPaint *under = form ? form->SelectOrAddWindowsTabForModule(id, moduleAbr) : nullptr;
    return under ? new TPaint(under) : nullptr;
}

// Opens one note in the window its type and module code call for. The result is the painter that
// was drawn on, which the caller still has to refresh, or null when a dialog or nothing was
// opened.
TPaint *ShowItem(int noteType, TDataBase *target, int noteNumber, const QString &linkModule)
{
    const QString moduleAbr = target->FDBModuleAbr;
    const int code = target->Version.ModuleCode();
    TPaint *paint = nullptr;
    switch (noteType) {
    case ntGRK:
    case ntHEB:
        if ((paint = OpenPainter(wiLexicons, moduleAbr)))
            PaintLexicon::ProcessLexicon(*paint, noteNumber);
        break;
    case ntTPC:
        // ProcessLink has already offered the note to ProcessIndices, so one that gets here was
        // declined there and opens no text window.
        if (code == mcLibraryIndex)
            break;
        if ((paint = OpenPainter(code == mcDictionary ? wiDictionaries : wiBooks, moduleAbr)))
            Producers::ProcessBook(*paint, target, noteNumber);
        break;
    case ntIMG:
        // The form has to exist before the picture can be loaded into it, so a failed load
        // destroys the form unshown.
        if (auto *image = static_cast<TFormImage *>(Forms_Modal::CreateModalForm(mfFormImage))) {
            // A picture lies beside the module the link was found in.
            if (image->LoadImage(linkModule, noteNumber))
                Forms_Modal::ShowModalForm(mfFormImage, image);
            else
                Forms_Modal::DestroyModalForm(mfFormImage);
        }
        break;
    case ntNTS:
        if ((paint = OpenPainter(code == mcThemes ? wiThemes : wiCommentaries, moduleAbr)))
            Producers::ProcessCommentary(*paint, target, noteNumber);
        break;
    default:
        break; // web and document links, multimedia: nothing is opened
    }
    return paint;
}

} // namespace

bool ProcessHypertext(TPaint *paint, const QString &text, QWidget *caller)
{
    Global::TRoutine trace("ProcHyperText.ProcessHypertext");
    if (text.isEmpty())
        return false;
    // Read before the trimming below, which can remove the very format character the switch
    // decides by.
    const QChar first = text.at(0);
    QString link = text;
    // At least three characters, so that something is left between the braces: "{ab}" becomes
    // "ab", while "{}" stays as it is.
    if (link.size() >= 3 && link.startsWith(QLatin1Char('{')))
        link = link.mid(1, link.size() - 2);
    while (!link.isEmpty() && link.at(0).unicode() >= Global::FC::NewLine)
        link.remove(0, 1);
    // The first four codes mark text that is only tried as a link, without a dictionary lookup
    // when that fails.
    switch (first.unicode()) {
    case 0xFF51:
    case 0xFF52:
    case 0xFF56:
    case 0xFF57:
        return ProcessLink(link, caller);
    case 0xFF58:
        PaintLexicon::ProcessLexicon(link);
        return true;
    default:
        // The dictionary is asked only when ProcessLink returns false, which it also does while
        // there is no main window or catalogue.
        return ProcessLink(link, caller) || PaintDictionary::ProcessDictionary(paint, link);
    }
}

bool ProcessLink(const QString &text, QWidget *caller)
{
    Global::TRoutine trace("ProcHyperText.ProcessLink");
    TFormMain *form = Form_Main::FormMain;
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    if (!form || !catalogue)
        return false;
    const TUser &user = User::Settings();
    // The module being read gives the link its context; the default version stands in when no
    // module is current.
    QString linkModule = form->FindCurrentModuleAbr();
    if (linkModule.isEmpty())
        linkModule = user.FDefaultVersion;
    TDataBase *database = catalogue->GetDatabaseForModule(linkModule, false);
    // These four go into the parser and are read after it; the note number starts from the current
    // passage.
    int noteNumber = user.FCurrentPassage;
    DBHyperText::TVerseList verses;
    int noteType = ntUndefined;
    TDataBase *target = nullptr;
    if (!DBHyperText::ProcessHyperLink(text, database, noteNumber, verses, noteType, target))
        return false;
    // Saved after the parse has succeeded and before a window changes: text that is no link leaves
    // no history entry, and the entry holds the state from before the jump.
    if (caller == form)
        History::PushCurrentState(12);
    // Web, document and sound or film links show nothing here; nothing of
    // their text is handed to any program (their modules hold no notes to read).
    if (noteType == ntWWW || noteType == ntDoc || noteType == ntMMP || noteType == ntSSP)
        return true;
    TPaint *paint = nullptr;
    // Verses take precedence: with even one in the list, the note number and type are not looked
    // at.
    if (DBHyperText::VerseCount(verses) >= 1) {
        if ((paint = OpenPainter(wiHypertextXrefs, user.FDefaultVersion)))
            PaintXrefs::ProcessCrossReferences(*paint, target, verses, false, user.FDefaultVersion);
    } else if (target && !ProcessIndices(target->FDBModuleAbr, noteNumber)) {
        // Reached only when ProcessIndices, called in the condition above, returned false. A link
        // that gave no type takes the one its target database implies.
        if (noteType == ntUndefined)
            noteType = DBHyperText::DatabaseNoteType(*target);
        paint = ShowItem(noteType, target, noteNumber, linkModule);
    }
    if (paint)
        paint->Refresh();
    return true;
}

// Tries the dialogs for a note and returns false when it is neither a library nor an index, which
// lets ProcessLink show it as ordinary text.
bool ProcessIndices(const QString &moduleAbr, int noteNumber)
{
    Global::TRoutine trace("ProcHyperText.ProcessIndices");
    // A library that is already loaded is shown without reading the note again. Here the dialog's
    // own result is returned, so a false sends ProcessLink on to ShowItem.
    if (Form_Library::IsLibraryLoaded(moduleAbr, noteNumber) >= 0)
        return Form_Library::ShowLibrary(mfFormLibraryHypertext, moduleAbr, noteNumber);
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    TDataBase *database = catalogue ? catalogue->GetDatabaseForModule(moduleAbr, false) : nullptr;
    if (!database)
        return false;
    const QString note = database->GetTextForNote(noteNumber);
    if (Form_Library::IsLibrary(note)) {
        Form_Library::ShowLibrary(mfFormLibraryHypertext, moduleAbr, noteNumber);
        return true;
    }
    if (Form_Book::IsIndex(note)) {
        Form_Book::ShowBook(mfFormBookProcHypertext, moduleAbr, noteNumber);
        return true;
    }
    return false;
}

} // namespace ProcHyperText
