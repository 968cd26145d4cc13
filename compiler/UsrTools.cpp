/*
 * Turns the control data of a text note set into the keyword lines of a ".Def" file and saves
 * them. BuildDefFile drives the work: it looks the module up, has the replaceable reader fill a
 * TDefNoteControl, derives the book, chapter and verse counts, and passes everything to
 * DefFileLines. That function touches no files, so the wording of a definition can be checked
 * without a module. A non-standard Bible text takes a path of its own: the lines of its note 0 are
 * carried along and stand in place of the counts.
 */
#include "compiler/UsrTools.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLNotes.h"

#include <QDir>
#include <QFileInfo>

using namespace BuildServices;

namespace UsrTools {

namespace {

// A value between double quotes. The reader ends a quoted value at the next
// double quote and a line at its first "*", so those two are written as
// their typographic look-alikes (curved quotation marks, the first of each
// pair opening, and the asterisk operator U+2217).
QString quoted(const QString &text)
{
    // Quotes alternate from the start of each value, so a third one opens again: the text a "b" *
    // c keeps its length and comes out with an opening quote, a closing quote and the operator.
    QString value = text;
    bool opening = true;
    for (QChar &c : value) {
        if (c == u'*') {
            c = QChar(0x2217);
        } else if (c == u'"') {
            c = opening ? QChar(0x201C) : QChar(0x201D);
            opening = !opening;
        }
    }
    return "\"" + value + "\"";
}

// The last five-digit header of the last note file of a note set's folders.
int lastNoteNumber(const QString &modulePath, QChar letter)
{
    const QString base = SysTool::UnMakePath(modulePath);
    // A folder ending in "01" shows that the folders are numbered one by one; otherwise they are
    // tried in threes, 00, 03, 06 up to 96. Gaps do no harm, as the loop runs to the end and keeps
    // the last folder that exists.
    const int step = QFileInfo(base + "01").isDir() ? 1 : 3;
    QString lastFolder;
    for (int n = 0; n <= 98; n += step) {
        const QString folder = base + QString::number(n).rightJustified(2, u'0');
        if (QFileInfo(folder).isDir())
            lastFolder = folder;
    }
    if (lastFolder.isEmpty())
        return 0;
    // Sorting by name puts the highest number last, as the names are one letter and five
    // characters. The file numbered 03000 is taken out first, so it can't be chosen as the last.
    QStringList files = QDir(lastFolder).entryList({QString(letter) + "?????"}, QDir::Files, QDir::Name);
    files.removeAll(QString(letter) + "03000");
    if (files.isEmpty())
        return 0;
    QStringList lines;
    LoadFromFile(lines, lastFolder + "/" + files.last());
    // Searched from the end, so the first hit is the last header: "00412" gives 412. With no
    // folder, file or header the result is 0, which CountsForNoteSet turns into one verse.
    for (int i = lines.size() - 1; i >= 0; --i)
        if (lines[i].size() >= 5 && IsNumber(lines[i].left(5)))
            return lines[i].left(5).toInt();
    return 0;
}

} // namespace

// Gives false when the control file is missing or unreadable, or when a needed note 0 can't be
// read. In the last case out is already filled, so callers must go by the result and not by the
// fields.
bool ReadNoteSetControl(const QString &abbreviation, TDefNoteControl &out, QStringList &noteZero)
{
    const QString file = ModuleNoteControlFile(abbreviation);
    TNoteControl control;
    if (file.isEmpty() || !BibleFil::LoadNotesCtl(file, control))
        return false;
    out.Title = control.Title;
    out.FontName = control.FontName;
    out.FixedFontName = control.FixedFontName;
    out.NoteType = control.NoteType;
    out.ModuleCode = control.ModuleCode;
    out.Language = control.Language;
    out.CodePage = control.CodePage;
    out.ModuleNoteIndex = control.ModuleNoteIndex;
    out.AssociatedBibleVersion = control.AssociatedBibleVersion;
    out.StrongsNumbers = control.StrongsNumbers;
    out.FootNotes = control.FootNotes;
    out.Variants = control.Variants;
    out.LargeDatabase = control.LargeDatabase;
    out.ReverseDisplay = control.ReverseDisplay;
    out.CaseSensitive = control.CaseSensitive;
    out.BibleSquareBracketsAsBrackets = control.BibleSquareBracketsAsBrackets;
    out.UseModuleFont = control.UseModuleFont;
    out.NoSpacesBetweenWords = control.NoSpacesBetweenWords;
    // Emptied before the early return, so a caller's old lines are not taken for those of this
    // note set.
    noteZero.clear();
    if (control.ModuleCode != mcNonStdBibleText)
        return true;
    // A non-standard Bible text keeps its book table in note 0.
    TNoteType type;
    TNotePtr pointer;
    {
        // The lookup lives in this block alone. Type and pointer are copied out, and the entry is
        // let go before the note is read.
        const BibleFil::TModuleLookup entry(abbreviation);
        if (!entry)
            return false;
        type = entry->GetModuleNoteType();
        pointer = entry->GetModuleNotePtr();
    }
    QString header;
    TStringList lines;
    if (!DLLNotes::NoteTextRead(type, pointer, 0, header, lines))
        return false;
    for (int i = 0; i < lines.Count(); ++i)
        noteZero << lines.Strings(i);
    return true;
}

TNoteControlReader &NoteControlReader()
{
    // Returned by reference, so assigning to the result replaces the reader for later BuildDefFile
    // calls. It starts out as ReadNoteSetControl.
    static TNoteControlReader reader = ReadNoteSetControl;
    return reader;
}

TModuleCounts CountsForNoteSet(TNoteType noteType, TModuleCode code, int lastNote)
{
    // The module code is asked before the note type, so an Apocrypha or Koran text of type NTS
    // gets its own counts and not those of the 66 books. In the last case notes 0 to 412 make 413
    // verses.
    if (code == mcApocryphaText)
        return {17, 210, 6687};
    if (code == mcKoranText)
        return {1, 114, 6239};
    if (noteType == NTS)
        return {66, 1189, 31102};
    return {1, 1, lastNote + 1};
}

QStringList DefFileLines(const TDefNoteControl &c, const QString &fileName, const TDefFileOptions &o,
                         const TModuleCounts &counts, const QStringList &appendedLines)
{
    QStringList lines;
    lines << "ModuleTitle " + quoted(c.Title);
    lines << "ModuleShortTitle " + fileName;
    lines << "LanguageCode English";
    lines << "FontName " + quoted(c.FontName);
    lines << "FixedFontName " + quoted(c.FixedFontName);
    lines << "ModuleCode " + BibleFil::ConvertFromModuleCode(c.ModuleCode);
    // A defined language adds its own line after the fixed English one; an undefined one leaves
    // the English line alone.
    if (c.Language != lcUndefined)
        lines << "LanguageCode " + BibleFil::LanguageAbr(c.Language);
    // A switch is stated by its line being there. One that is off is left out, not written as off.
    const std::pair<bool, const char *> switches[] = {
        {c.StrongsNumbers, "StrongsBase 0"},
        {c.Variants, "AlternateFlag"},
        {c.FootNotes, "FootnotesFlag"},
        {c.LargeDatabase, "LargeDataBase"},
        {c.ReverseDisplay, "ReverseDisplay"},
        {c.CaseSensitive, "CaseSensitive"},
        {c.BibleSquareBracketsAsBrackets, "BibleSquareBracketsAsBrackets"},
        {c.UseModuleFont, "UseModuleFont"},
        {c.NoSpacesBetweenWords, "NoSpacesBetweenWords"},
    };
    for (const auto &[on, line] : switches)
        if (on)
            lines << QString::fromLatin1(line);
    const std::pair<const char *, QString> texts[] = {
        {"Author", o.Author},
        {"CopyrightHolder", o.CopyrightHolder},
        {"CreationDatPlace", o.CreationDatePlace},
        {"Creator", o.Creator},
        {"Categories", o.Categories},
    };
    for (const auto &[keyword, value] : texts)
        if (!value.isEmpty())
            lines << QString::fromLatin1(keyword) + " " + quoted(value);
    const std::pair<bool, const char *> checks[] = {
        {o.SmartScrolling, "SmartScrolling"}, {o.BlankLines, "BlankLines"},     {o.CheckAns, "CheckAns"},
        {o.CheckOrphans, "OrphanCheck"},      {o.CheckGrammar, "CheckGrammar"}, {o.CheckStrict, "CheckStrict"},
        {o.ImbeddedBrackets, "ImbeddedBrackets"},
    };
    for (const auto &[on, line] : checks)
        if (on)
            lines << QString::fromLatin1(line);
    // A non-standard Bible text has a book table of its own, so no counts are written here; its
    // lines follow at the very end.
    if (c.ModuleCode != mcNonStdBibleText) {
        lines << "NumberOfBooks " + QString::number(counts.Books);
        lines << "NumberOfChapters " + QString::number(counts.Chapters);
        lines << "NumberOfVerses " + QString::number(counts.Verses);
    }
    lines << "CodePage " + BibleFil::ConvertFromCodePage(c.CodePage);
    lines << "NoteIndex " + QString::number(c.ModuleNoteIndex);
    if (!c.AssociatedBibleVersion.isEmpty())
        lines << "AssociatedBibleVersion " + c.AssociatedBibleVersion;
    if (c.ModuleCode == mcNonStdBibleText)
        lines << appendedLines;
    return lines;
}

bool BuildDefFile(const QString &abbreviation, const QString &fileName, const QString &folder,
                  const TDefFileOptions &options)
{
    // Checked before the disk is touched, because the name becomes part of a path that is deleted
    // and written, and goes unquoted into ModuleShortTitle.
    if (!SysTool::IsPlainFileName(fileName))
        return false;
    const QString target = SysTool::DirectoryName(folder) + fileName + ".Def";
    // Deleted before the checks that can still fail, so a failed build does not leave an earlier
    // definition behind that looks like its result.
    FileDelete(target);
    bool found = false;
    bool text = false;
    QString path;
    // The entry is held for this statement only; what is needed later is copied out, and the
    // reader can then do its own lookup.
    if (const BibleFil::TModuleLookup entry(abbreviation); entry) {
        found = true;
        text = entry->GetModuleDBCode() == dbText;
        path = entry->GetModulePath();
    }
    if (!found) {
        SignalContinue("UsrTools.BuildDefFile: Module Note Found: " + abbreviation);
        return false;
    }
    // A module that is not a text one gives false without a message, unlike one that is not found.
    if (!text)
        return false;
    TDefNoteControl control;
    QStringList noteZero;
    if (!NoteControlReader()(abbreviation, control, noteZero))
        return false;
    // The first letter of the note file names, by which lastNoteNumber finds them; types not named
    // here use "i".
    const QChar letter = control.NoteType == NTS ? u'v' : control.NoteType == TPC ? u't' : control.NoteType == GRK ? u'g'
        : control.NoteType == HEB                                                         ? u'h'
                                                                                          : u'i';
    const TModuleCounts counts = CountsForNoteSet(control.NoteType, control.ModuleCode, lastNoteNumber(path, letter));
    return SaveToFile(DefFileLines(control, fileName, options, counts, noteZero), target);
}

} // namespace UsrTools
