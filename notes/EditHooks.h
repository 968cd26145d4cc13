#pragma once
// What the note checks and the paragraph formatter call outside the notes
// library, as named hooks (see core/Services.h): the grammar checks of the
// note-set builders (which link this library, so they are reached only this
// way), the editor window and the dictionary windows (widgets), and the
// paragraph finder and sermon layout of units not built yet.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/NoteParagraph.h"

#include <QString>
#include <QStringList>

namespace EditHooks {

struct THooks {
    // ---- note-set builders
    // The English grammar check of Text; Message empty when it found nothing.
    Services::THook<void(const QString &Text, int &Position, QString &Message)> DoGrammarCheck{
        "BMTextChecks.DoGrammarCheck"};
    // "a" / "an" before the wrong word.
    Services::THook<void(const QString &Text, int &Position, QString &Message)> DoAnACheck{"BMTextChecks.DoAnACheck"};
    // The builders' own checks of one line, without a display.
    Services::THook<void(const QString &Line, bool IndexNote, bool Silent, QString &Message)> NoteEditCheck{
        "BMTextChecks.NoteEditCheck"};

    // ---- windows
    // A note editor is open.
    Services::THook<bool()> IsBasicEditorActive{"BasicEd.IsBasicEditorActive", [] { return false; }};
    // Closes the dictionary windows that show this entry.
    Services::THook<void(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr)> CloseDictionaryWindows{
        "Editrtns.CloseDictionaryWindows"};
    // The main window's English grammar option.
    Services::THook<bool()> EnglishGrammarCheck{"TMdiForm.EditorEnglishGrammarCheck", [] { return false; }};

    // ---- units still to come
    // The first line of the paragraph that holds Row, with its kind; the
    // stand-in takes Row itself as a prose paragraph.
    Services::THook<int(const QStringList &Lines, int Row, NoteParagraph::TTextType &Kind)> FindFirstLineInParagraph{
        "BasicEd.FindFirstLineInParagraph", [](const QStringList &, int row, NoteParagraph::TTextType &kind) {
            kind = NoteParagraph::ttProse;
            return row;
        }};
    // The note is a sermon of the sermon collection; the stand-in knows none.
    Services::THook<bool(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr)> IsSermonNote{
        "FormatSermons.IsSermonCollection", [](TNoteType, TNotePtr, int) { return false; }};
    // Sets (or clears) the hyphen and number markers of an analytical note.
    Services::THook<void(QStringList &Lines, bool Set)> MarkHypensAndNumericTokenMarker{
        "LangTools.MarkHypensAndNumericTokenMarker"};
};

THooks &Hooks();

} // namespace EditHooks
