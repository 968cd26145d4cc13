/*
 * Turns the word or link under the pointer into a lookup target (THT), and that target into the
 * lines of a pop-up. IsFloatingHyperText resets the target and ProcessHyperText offers the text to
 * a chain of recognisers, of which the first to accept fills it in. FloatingWindowLines later
 * picks a formatter from the target's flags and types. Latin answers and Greek parsings do not
 * travel in the target but in one shared definition list, so a target must be formatted before the
 * next one is classified. The last hypertext and the font multiplier are also kept between calls.
 */
#include "textwin/FloatExt.h"

#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/NeighbourServices.h"
#include "core/FormScaling.h"
#include "core/MainForm.h"
#include "core/CommonMarkup.h"
#include "core/UniCode.h"
#include "core/UniCodeMarkup.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVTxt.h"
#include "notes/AutoFmtChars.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/AnalyticalSymbols.h"
#include "search/GreekParsing.h"
#include "search/GrkHeb.h"
#include "textwin/RichBoxTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <exception>

namespace FloatExt {

namespace {

// The in-band markers of a text box: a verse number and a Strong's number.
constexpr char16_t VerseNumberMarker = 0xFF43;
constexpr char16_t StrongsMarker = 0xFF44;
// Hebrew lexicon numbers belong to the verses before Matthew 1:1.
constexpr int FirstNewTestamentVerse = 23146;

// The state of the external Latin parser and a memory of one word. Definition also carries Greek
// parsing lines, which are shown in the same way.
struct TLatinState {
    // Once LatinDisable clears this, only ResetLatinParser sets it again.
    bool Enabled = true;
    // The lower-case word of the latest parser run; it is compared with the next word and named in
    // the log when the parser is disabled.
    QString Word;
    QString DefinitionText;
    QStringList Definition;
    // Applied separately to starting and to finishing, so one lookup can block for about twice
    // this time.
    int TimeoutMs = 5000;
};

TLatinState &Latin()
{
    static TLatinState state;
    return state;
}

int &FontMultiplier()
{
    static int multiplier = 1;
    return multiplier;
}

// Runs Body with the catalogue's selection ended afterwards, whatever Body does.
template <typename Fn>
auto WithCatalogue(Fn body) -> decltype(body(*BibleFil::BibleCtl))
{
    using R = decltype(body(*BibleFil::BibleCtl));
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    // Without a catalogue the caller gets a zero value of the body's type: false for the yes/no
    // lookups, but 0 and not -1 from DefaultNotePtr.
    if (!catalogue)
        return R{};
    struct TEnd {
        TBibleCtl *c;
        ~TEnd() { c->EndAccess(); }
    } end{catalogue};
    return body(*catalogue);
}

TNotePtr DefaultNotePtr(TNoteType noteType)
{
    return WithCatalogue([noteType](TBibleCtl &c) { return c.FindDefaultNotePtr(noteType); });
}

bool AllDigits(const QString &text) { return UniCode::IsNumber(text); }

QString InFile() { return KyvTypes::UDPath + QStringLiteral("LatinIn.Txt"); }
QString OutFile() { return KyvTypes::UDPath + QStringLiteral("LatinOut.Txt"); }

// Tries both files even when the first cannot be deleted; a file that does not exist counts as
// deleted.
bool DeleteLatinFiles()
{
    bool ok = true;
    for (const QString &file : {InFile(), OutFile()})
        if (QFile::exists(file) && !WinSys::FileDelete(file, true))
            ok = false;
    return ok;
}

bool IsBibleTextContent(TModuleCode code)
{
    return code == mcBibleText || code == mcNonStdBibleText || code == mcApocryphaText || code == mcKoranText;
}

// When word and link are both empty, ProcessHyperText returns before it sets the note type, so
// these GRK and 0 values are what the caller then sees.
void ResetHT(THT &ht)
{
    ht = THT{};
    ht.FloatingNoteType = GRK;
    ht.FloatingNotePtr = 0;
    ht.NoteType = GRK;
    ht.NotePtr = 0;
}

// Reads Out and makes it the definition; false when the parser gave none.
bool TakeLatinAnswer(TLatinState &latin)
{
    QFile out(OutFile());
    if (!out.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromLocal8Bit(out.readAll());
    // No answer: the reset also removes the placeholder word that LatinLoadDefinition put into the
    // definition. The word itself stays remembered, so asking for it again returns false without
    // another run.
    if (text.trimmed().isEmpty() || text.contains(QLatin1String("UNKNOWN"))) {
        LatinReset();
        return false;
    }
    QStringList lines = GreekParsing::ParseLatin(text).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Trailing blanks go first, so that a line of blanks becomes empty and the next loop can
        // drop it from the end.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty() && lines.last() == QLatin1String("*"))
        lines.removeLast();
    // The "\=" code opens a poetry block, in which each line of the answer stays a line of its
    // own.
    lines.prepend(QStringLiteral("\\="));
    latin.Definition = lines;
    latin.DefinitionText = lines.join(QStringLiteral("\r\n"));
    return true;
}

// Starts the user's parser on In and Out; false when it does not start or
// does not end in time (it is stopped then).
bool RunLatinParser(const QString &command)
{
    const QStringList words = LatinParserWords(command);
    // A command of nothing but blanks gives no words, and words.first() below needs at least one.
    if (words.isEmpty())
        return false;
    QProcess parser;
    const QFileInfo program(words.first());
    // Relative file names used by the parser resolve here: in its own folder when the command
    // gives an absolute path, otherwise in the user data folder.
    parser.setWorkingDirectory(program.isAbsolute() ? program.absolutePath() : KyvTypes::UDPath);
    parser.setProgram(words.first());
    // The two file names follow the configured arguments: "parser -q" is run as parser, -q, the
    // input path, the output path.
    parser.setArguments(words.mid(1) + QStringList{InFile(), OutFile()});
    parser.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    parser.start();
    if (!parser.waitForStarted(Latin().TimeoutMs))
        return false;
    if (!parser.waitForFinished(Latin().TimeoutMs)) {
        // The short wait lets the killed process end before the caller deletes the files that it
        // may still hold open.
        parser.kill();
        parser.waitForFinished(1000);
        return false;
    }
    // Only a crash counts as failure here. The exit code is not looked at; whether there is an
    // answer is decided from the output file.
    return parser.exitStatus() == QProcess::NormalExit;
}

} // namespace

QString ConfiguredLatinParserCommand()
{
    return Services::ShellQueries.IniRegistryRead(QStringLiteral("LatinParserCommand"));
}

THooks::THooks() : LatinParserCommand("FloatExt.LatinParserCommand", &ConfiguredLatinParserCommand) {}

THooks Hooks;

// ------------------------------------------------------------------ classification

QString &LastHyperText()
{
    static QString text;
    return text;
}

// Returns 1 for the same hypertext as in the last call and 2 for a new one, which it remembers:
// "Ge 1:2" twice in a row gives 2, then 1.
int SetTrueReturnValue(const QString &Text)
{
    if (Text == LastHyperText())
        return 1;
    LastHyperText() = Text;
    return 2;
}

// Returns 0 when nothing was recognised, otherwise the 1 or 2 of SetTrueReturnValue. The
// corrections after the call fill in module pointers that depend on where the pointer stands.
int IsFloatingHyperText(const TPointerText &At, THT &HT, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                        bool WordLookup)
{
    DLLCalls::SetMdsPtr(VSN, KyvTypes::CurrentBibleVersion, {}, 0);
    ResetHT(HT);
    const int r = ProcessHyperText(At, HT, NoteType, NotePtr, NoteNmbr, WordLookup);
    // In an editor, cross references outside the two lexicons open in the current Bible version,
    // and other targets that are still without a module (-1) get the module being edited.
    if (At.Editor) {
        if (HT.XrefType == xtXrefs && HT.NoteType != GRK && HT.NoteType != HEB)
            HT.NotePtr = KyvTypes::CurrentBibleVersion;
        else if (HT.XrefType != xtXrefs && HT.NotePtr == -1)
            HT.NotePtr = NotePtr;
    }
    // An image link that names no note type takes the type of the module in which it stands.
    if (HT.NoteType == IMG && HT.NoteImage == ntUndefined)
        HT.NoteImage = NoteType;
    return r;
}

int ProcessHyperText(const TPointerText &At, THT &HT, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                     bool WordLookup)
{
    HT.FloatingNoteType = NoteType;
    HT.FloatingNotePtr = NotePtr;
    QString h = At.Hypertext;
    QString w = At.Word;
    // Must run before the empty check, so that leaving a link forgets it: link, blank space, same
    // link gives 2, 0, 2.
    const int r = SetTrueReturnValue(h);
    if (w.isEmpty() && h.isEmpty())
        return 0;
    // Done after the hypertext was remembered, so the comparison in the next call works on the raw
    // hypertext and not on the link built here.
    if (Common::IsGreekHebrewLookup(w))
        h = AutoFmt::FormatGreekHebrewHyperLink(w);
    // Grammar symbols attached to a word are split off. The recognisers see the bare word, while
    // the symbols are kept in HT for FloatingWindowLines to explain below the entry.
    QString plain;
    for (const QChar c : std::as_const(w)) {
        if (AnalyticalSymbols::IsGrammarSymbol(c))
            HT.FloatingWindowAnalyticalGrammar += c;
        else
            plain += c;
    }
    w = plain;
    // These are starting values that a recogniser may overwrite; IsOriginalLanguageTextEx still
    // reads them to learn whether the module stores its text reversed.
    HT.NoteType = NoteType;
    HT.NotePtr = NotePtr;
    try {
        // The order matters because the first success ends the chain. Greek parsing and footnote
        // markers depend on their braces, so they come before the reference test, which blanks
        // braces out and parses what is left.
        const bool found =
            IsVerseNoteLookup(At, HT, NoteType) || IsStrongsNumbers(w, HT) ||
            IsStrongsNumberInBibleTextNoteSet(w, HT, NoteType, NotePtr, NoteNmbr) ||
            (At.Editor ? IsOriginalLanguageText(w, HT) : IsOriginalLanguageTextEx(w, HT)) ||
            (DllMisc::Token(h, 2).isEmpty() && IsGreekParsing(h, HT, NoteType, NotePtr)) ||
            IsFootnoteMarker(h, HT, NoteType, NotePtr, NoteNmbr) ||
            IsVerseReferencesOrHyperlink(h, HT, NoteType, NotePtr, NoteNmbr);
        if (found)
            return r;
        // The last resort, for callers that want plain words looked up. The Latin test may start
        // an external program, so it comes after the dictionary; a word made of grammar symbols
        // alone is accepted for their explanation.
        if (WordLookup && (IsDictionaryWord(w, HT) || IsLatinWord(w, HT) ||
                           AnalyticalSymbols::IsGrammarSymbol(HT.FloatingWindowAnalyticalGrammar)))
            return r;
    } catch (const std::exception &) {
        // A damaged module under the pointer shows no pop-up.
    }
    // HT may already have been changed by a recogniser that then refused, so the caller must go by
    // this 0 and not by the contents of HT.
    return 0;
}

bool IsVerseNoteLookup(const TPointerText &At, THT &HT, TNoteType NoteType)
{
    Q_UNUSED(NoteType);
    if (At.Editor) {
        const QString h = At.Hypertext;
        return !h.isEmpty() && Hooks.EditorVerseNoteLookup(h, HT);
    }
    if (!At.HypertextWithCode.startsWith(QChar(VerseNumberMarker)) || !At.VerseNoteWindow)
        return false;
    const TNotePtr notes = DefaultNotePtr(NTS);
    if (notes < 0)
        return false;
    TNoteType textType = NTS;
    TNotePtr textPtr = -1;
    const bool hasNote = DLLNotes::NoteMTst(NTS, notes, At.CurrentVerse);
    // A verse without a note is refused only when the notes module has a text module as its
    // counterpart; otherwise the verse is accepted although no note exists yet.
    const bool noTextTwin =
        !hasNote && (!Common::FindTextModuleForBinaryModule(NTS, notes, textType, textPtr) || textPtr == -1);
    if (!hasNote && !noTextTwin)
        return false;
    HT.NoteType = NTS;
    HT.NotePtr = notes;
    HT.NoteNmbr = At.CurrentVerse;
    HT.NoteModifier.clear();
    return true;
}

bool IsStrongsNumbers(const QString &Word, THT &HT)
{
    if (!Word.startsWith(QChar(StrongsMarker)))
        return false;
    const QString number = RemoveControlCharactersFromText(Word);
    if (!AllDigits(number))
        return false;
    // The bare number is wrapped in words that HTPARSE reads as a lexicon link; GRK is only the
    // type passed in, and the type used afterwards is the one HTPARSE leaves in HT.
    if (!Common::HTPARSE(QStringLiteral("See Definition ") + number, HT, GRK, -1, 0))
        return false;
    if (HT.NotePtr == -1)
        HT.NotePtr = DefaultNotePtr(HT.NoteType);
    return true;
}

// Accepts an unmarked number, with or without one leading "#", but only in a module whose numbers
// are known to be Strong's numbers.
bool IsStrongsNumberInBibleTextNoteSet(const QString &Word, THT &HT, TNoteType NoteType, TNotePtr NotePtr,
                                       int NoteNmbr)
{
    QString w = Word;
    if (w.startsWith(QLatin1Char('#')))
        w.remove(0, 1);
    if (!AllDigits(w))
        return false;
    const bool marked = WithCatalogue([&](TBibleCtl &c) {
        if (!c.FindModuleType(NoteType, NotePtr))
            return false;
        // A Bible text states in its control record whether it carries Strong's numbers; any other
        // module qualifies only when it is analytical.
        if (IsBibleTextContent(c.GetModuleCode())) {
            TNoteControl control;
            return BibleFil::LoadNotesCtl(c.GetModuleNoteControlFile(NoteType), control) && control.StrongsNumbers;
        }
        return Analytical::IsAnalytical(NoteType, NotePtr);
    });
    if (!marked)
        return false;
    HT.NoteNmbr = w.toInt();
    // The lexicon follows from the verse, not from the number: in verse 23145 the number 430 is
    // looked up in Hebrew, in verse 23146 in Greek.
    HT.NoteType = NoteNmbr < FirstNewTestamentVerse ? HEB : GRK;
    HT.NotePtr = DefaultNotePtr(HT.NoteType);
    return true;
}

bool IsOriginalLanguageText(const QString &Word, THT &HT)
{
    if (!Word.startsWith(QLatin1String("\\~")) && !Word.startsWith(QLatin1String("\\^")))
        return false;
    HT.OriginalLanguageText = true;
    HT.NoteModifier = Word;
    return true;
}

// Finds Greek or Hebrew by its characters, where IsOriginalLanguageText needs the markup codes.
// The first such character decides for the whole word, and Word may come back reversed.
bool IsOriginalLanguageTextEx(QString &Word, THT &HT)
{
    QString code;
    for (const QChar c : std::as_const(Word)) {
        if (GrkHeb::IsUnicodeGreek(c)) {
            code = QStringLiteral("\\~");
            break;
        }
        if (GrkHeb::IsUnicodeHebrew(c)) {
            code = QStringLiteral("\\^");
            break;
        }
    }
    if (code.isEmpty())
        return false;
    // Must come before the note type is overwritten below, since the test needs the module that
    // the word was taken from.
    if (Common::ReverseTextFlg(HT.NoteType, HT.NotePtr))
        Word = DllMisc::ReverseString(Word);
    HT.NoteType = NTS;
    HT.OriginalLanguageText = true;
    // The code is a paired one, so the same code opens and closes the text.
    HT.NoteModifier = code + Word + code;
    return true;
}

bool IsGreekParsing(const QString &Text, THT &HT, TNoteType NoteType, TNotePtr NotePtr)
{
    HT.GreekParsing = false;
    if (Text.size() < 2 || !Text.startsWith(QLatin1Char('{')) || !Text.endsWith(QLatin1Char('}')))
        return false;
    const QString code = Text.mid(1, Text.size() - 2);
    if (!GreekParsing::IsGreekModuleParsing(NoteType, NotePtr))
        return false;
    QStringList lines;
    if (!GreekParsing::ParseGreek(code, lines))
        return false;
    // The parsing is handed over in the shared definition list, and the LAT type set below makes
    // FloatingWindowLines show that list.
    LatinDefinition() = lines;
    HT.NoteType = LAT;
    HT.NotePtr = 0;
    HT.NoteNmbr = 0;
    HT.NoteModifier = code;
    HT.GreekParsing = true;
    return true;
}

bool IsFootnoteMarker(const QString &Text, THT &HT, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr)
{
    if (!Common::IsFootNoteMarkerInNote(Text))
        return false;
    HT.FootnoteMarker = true;
    HT.NoteType = NoteType;
    HT.NotePtr = NotePtr;
    HT.NoteNmbr = NoteNmbr;
    // FormatFootNoteMarker searches the note for this marker to find the footnote's text.
    HT.NoteModifier = Text;
    return true;
}

bool IsVerseReferencesOrHyperlink(const QString &Text, THT &HT, TNoteType NoteType, TNotePtr NotePtr,
                                  int NoteNmbr)
{
    QString s = Text;
    s.replace(QLatin1Char('{'), QLatin1Char(' ')).replace(QLatin1Char('}'), QLatin1Char(' '));
    s = s.trimmed();
    if (s.isEmpty())
        return false;
    TNoteType type = NoteType;
    TNotePtr ptr = NotePtr;
    // A bare number inside a lexicon may belong to the other one: "0430" in the Greek lexicon
    // switches to Hebrew, "26" in the Hebrew one to Greek. Numbers in other modules keep the
    // module they stand in.
    if (AllDigits(s)) {
        // Hebrew lexicon numbers are written with a leading zero.
        const bool hebrewNumber = s.startsWith(QLatin1Char('0'));
        if (hebrewNumber && type == GRK) {
            type = HEB;
            ptr = DefaultNotePtr(HEB);
        } else if (!hebrewNumber && type == HEB) {
            type = GRK;
            ptr = DefaultNotePtr(GRK);
        }
    }
    if (!Common::HTPARSE(s, HT, type, ptr, NoteNmbr))
        return false;
    switch (HT.NoteType) {
    case GRK:
    case HEB:
    case TPC:
    case NTS:
        // A link that names no module stays in the current one when the type matches, and
        // otherwise goes to module 0 of its type.
        if (HT.NotePtr < 0)
            HT.NotePtr = HT.NoteType == type ? ptr : 0;
        return true;
    case IMG:
        // The image is tied to this module only when the module really has a picture of that
        // number.
        if (HT.NoteImage == ntUndefined && !Common::GetImagePath(type, ptr, HT.NoteNmbr).isEmpty())
            HT.NotePtr = ptr;
        return true;
    case VSN:
        HT.NotePtr = KyvTypes::CurrentBibleVersion;
        return true;
    default:
        return false;
    }
}

bool IsDictionaryWord(const QString &Word, THT &HT) { return !Word.isEmpty() && DLLHT::NoteDictionary(HT, Word); }

// The parser is tried only when the catalogue holds Latin module 0. On success the definition is
// already loaded, and HT merely points to it.
bool IsLatinWord(const QString &Word, THT &HT)
{
    const bool hasLatin = WithCatalogue([](TBibleCtl &c) { return c.FindModuleType(LAT, 0); });
    if (!hasLatin || !LatinLoadDefinition(Word))
        return false;
    HT.NoteType = LAT;
    HT.NotePtr = 0;
    HT.NoteNmbr = 0;
    HT.NoteModifier = Word;
    return true;
}

bool IsLatinWord(const QString &Word)
{
    THT scratch;
    return IsLatinWord(Word, scratch);
}

// ------------------------------------------------------------------ Latin parser

QStringList &LatinDefinition() { return Latin().Definition; }

bool LatinParserEnabled() { return Latin().Enabled; }

void SetLatinParserTimeout(int Ms) { Latin().TimeoutMs = Ms; }

// Besides forgetting the last word, this enables a disabled parser and puts the timeout back to
// 5000 ms, so a different timeout must be set afterwards.
void ResetLatinParser() { Latin() = TLatinState{}; }

// Word is kept on purpose of the comparison in LatinLoadDefinition: a word without an answer is
// not sent to the parser again while it is the latest.
void LatinReset()
{
    TLatinState &latin = Latin();
    if (!latin.Definition.isEmpty()) {
        latin.Definition.clear();
        latin.DefinitionText.clear();
    }
}

// Logs only on the change from enabled to disabled, so several failures in one lookup leave one
// entry.
void LatinDisable()
{
    TLatinState &latin = Latin();
    if (!latin.Enabled)
        return;
    latin.Enabled = false;
    WinSys::StartupLogWithTime(QStringLiteral("Latin Parser disabled. Looking up Latin word: ") + latin.Word);
}

// One lookup is one run of the parser: old files are deleted, the word is written, the parser
// runs, its answer is read and the files are deleted again. A technical failure disables the
// parser, while an unknown word only returns false.
bool LatinLoadDefinition(const QString &Word)
{
    TLatinState &latin = Latin();
    // No command set: Latin lookup is off, nothing is written or run.
    const QString command = Hooks.LatinParserCommand().trimmed();
    if (!latin.Enabled || command.isEmpty())
        return false;
    const QString word = Word.toLower();
    if (word.isEmpty() || UniCode::IsNumeric(word))
        return false;
    // The word of the latest run is not parsed again; the kept text decides the result, and it is
    // empty when the parser knew no answer.
    if (word == latin.Word) {
        if (latin.Definition.isEmpty() && !latin.DefinitionText.isEmpty())
            latin.Definition = latin.DefinitionText.split(QStringLiteral("\r\n"));
        return !latin.DefinitionText.isEmpty();
    }
    bool result = false;
    // An old output file that cannot be deleted could be taken for the answer to this word, so the
    // parser is not run at all.
    if (!DeleteLatinFiles()) {
        LatinDisable();
    } else {
        LatinReset();
        // Set before the run, so that a failure is logged with the word that caused it.
        latin.Word = word;
        latin.Definition = QStringList{word};
        QFile in(InFile());
        if (!in.open(QIODevice::WriteOnly | QIODevice::Truncate) || in.write(word.toLocal8Bit() + "\r\n") < 0) {
            LatinDisable();
        } else {
            // Closing writes the buffered word to disk; the parser would otherwise find an empty
            // file.
            in.close();
            if (!RunLatinParser(command))
                LatinDisable();
            else
                result = TakeLatinAnswer(latin);
        }
    }
    // Runs after failures too. If it fails, later lookups are off, but an answer already read is
    // still returned.
    if (!DeleteLatinFiles())
        LatinDisable();
    return result;
}

// Double quotes keep a path with blanks together: "my parser" -q gives the two words my parser and
// -q.
QStringList LatinParserWords(const QString &Command) { return QProcess::splitCommand(Command); }

void InitializationFloatExt() { ResetLatinParser(); }

void FinalizationFloatExt()
{
    ResetLatinParser();
    LastHyperText().clear();
}

// ------------------------------------------------------------------ content

int FloatFontMultiplier() { return FontMultiplier(); }

// With a size of 12, projector mode and a multiplier of 2, the size is 12 * 2 * 2 = 48 before it
// is scaled for the monitor.
int GetFloatingWindowFontSize(int Multiplier)
{
    int base = KyvTypes::Opt.GetFloatingWindowFontSize();
    // Options that never set a pop-up size show pop-ups at the text size.
    if (base <= 0)
        base = KyvTypes::Opt.GetFontSize();
    if (MdiForm && MdiForm->ProjectorModeFlg)
        base *= 2;
    return FormScaling::ScaleForMonitor(base * Multiplier);
}

namespace {

bool PrepareTable(TNoteType noteType, TNotePtr notePtr, TTextBox box, int size)
{
    return Common::HTXTBOX(noteType, notePtr, box, size, size, false, true);
}

// Uses the multiplier in force now, so FontMultiplier must be set before this call.
bool PrepareTable(TNoteType noteType, TNotePtr notePtr, TTextBox box)
{
    const int size = GetFloatingWindowFontSize(FontMultiplier());
    return PrepareTable(noteType, notePtr, box, size);
}

bool FirstTokenIs(const QString &line, const QString &token) { return DllMisc::Token(line, 1) == token; }

TFormatType MenuBookNames()
{
    return Common::ModuleQueryHooks().MenuBookNames();
}

// The verse as a pop-up line; false when it could not be built.
bool VerseLine(TNotePtr version, int verse, TFormatType format, bool moreVersions, const TAltVersion &alt,
               QStringList &lines)
{
    QString text;
    int result = DLLVTxt::vtNotBuilt;
    try {
        result = DLLVTxt::VerseTxt(VSN, version, verse, KyvTypes::DataBaseOptions, text, format, moreVersions, alt,
                                   false, true);
    } catch (const std::exception &) {
        result = DLLVTxt::vtNotBuilt;
    }
    if (result != DLLVTxt::vtBuilt)
        return false;
    // The built verse is a whole paragraph of the document: its reference
    // leads and its paragraph end closes it.
    lines.append(text);
    return true;
}

} // namespace

bool GetNoteModuleText(const THT &HT, QStringList &Lines)
{
    Lines.clear();
    if (!PrepareTable(HT.NoteType, HT.NotePtr, tbNote))
        return false;
    TStringList text;
    if (TStringList *composite =
            Services::ShellQueries.GetCompositeDictionaryEntry(HT.NoteType, HT.NotePtr, HT.NoteNmbr)) {
        // Copied, because the marker clean-up below changes the lines and the composite entry
        // belongs to the shell.
        text.AddStrings(*composite);
    } else {
        bool read = false;
        try {
            read = DLLNotes::NoteRead(HT.NoteType, HT.NotePtr, HT.NoteNmbr, text);
        } catch (const std::exception &) {
            read = false;
        }
        // The English lexicon lines are added only to an entry that was read; an unreadable one
        // may get substitute lines from the hook instead, except number 99999.
        if (read) {
            QStringList english;
            Hooks.AppendEnglishLexicons(HT.NoteType, HT.NotePtr, HT.NoteNmbr, english);
            text.AddStrings(english);
        } else if (HT.NoteNmbr != 99999) {
            QStringList missing;
            if (Hooks.MissingGreekHebrewEntry(HT.NoteType, HT.NoteNmbr, missing))
                text.AddStrings(missing);
        }
    }
    if (text.IsEmpty())
        return false;
    Common::DeleteInvalidTokenMarkers(text, true);
    // Lines that begin with "\break" are left out, so an entry of nothing else counts as having no
    // text.
    for (int i = 0; i < text.Count(); ++i)
        if (!FirstTokenIs(text[i], QStringLiteral("\\break")))
            Lines.append(text[i]);
    return !Lines.isEmpty();
}

void GetVerseText(THT &HT, QStringList &Lines, const TAltVersion &AltVersion)
{
    const TFormatType format = AltVersion.isEmpty() ? MenuBookNames() : fmXrefAbbr;
    if (HT.NotePtr == -1)
        HT.NotePtr = KyvTypes::CurrentBibleVersion;
    // Element 0 holds the number of entries and the verses start at element 1, so a single passage
    // becomes {1, verse}.
    TVerseListArray verses{0};
    if (HT.XrefType == xtPassage)
        verses = {1, HT.NoteNmbr};
    else if (HT.XrefType == xtXrefs)
        Common::HTCOPY(verses, HT);
    if (!PrepareTable(VSN, HT.NotePtr, tbVerse))
        return;
    // The stated count is not relied on alone: {5, a, b} has three elements and gives 2, and
    // MaxFloatingVerses caps long lists.
    const int count = qMin(qMin(verses.value(0), int(verses.size()) - 1), MaxFloatingVerses);
    for (int i = 1; i <= count; ++i) {
        const int verse = verses[i];
        if (VerseLine(HT.NotePtr, verse, format, true, AltVersion, Lines)) {
            // The alternate versions follow directly below each verse, but only when the main
            // version could build it.
            for (TNotePtr alternate : AltVersion)
                VerseLine(alternate, verse, format, false, AltVersion, Lines);
        } else if (verse >= VersionMarkerBase) {
            // Such an entry is no verse but a change of version for the entries after it:
            // VersionMarkerBase + 3 selects version 3. The change stays in HT after the return.
            HT.NotePtr = verse - VersionMarkerBase;
        }
    }
}

void FormatFootNoteMarker(const THT &HT, QStringList &Lines)
{
    GetNoteModuleText(HT, Lines);
    int at = -1;
    // Searched from the end, because the marker also stands in the note's running text, before the
    // footnote itself. If it is found nowhere, the whole note is shown.
    for (int i = int(Lines.size()) - 1; i >= 0; --i)
        if (Lines[i].contains(HT.NoteModifier)) {
            at = i;
            break;
        }
    if (at < 0)
        return;
    Lines.erase(Lines.begin(), Lines.begin() + at);
    // The next footnote of the note ends this one, also when it is on the
    // very next line.
    for (int i = 1; i < Lines.size(); ++i)
        if (Common::IsFootNoteMarkerInNote(DllMisc::Token(Lines[i], 1))) {
            Lines.erase(Lines.begin() + i, Lines.end());
            break;
        }
}

void FormatOriginalLanguageText(const THT &HT, QStringList &Lines)
{
    // Stays at 2 after the return, so that FloatFontMultiplier reports it for this pop-up; the
    // next FloatingWindowLines call sets it back to 1.
    FontMultiplier() = 2;
    PrepareTable(NTS, 0, tbNote, KyvTypes::Opt.GetFloatingWindowFontSize() * 2);
    Lines = QStringList{HT.NoteModifier};
    if (KyvTypes::Userlevel(ulDeveloper)) {
        const QString english = Hooks.GetEnglishForAffixes(HT.NoteModifier);
        if (!english.isEmpty())
            Lines.append(english);
    }
}

void FormatLatinDefinitionOrVerbParsingInformation(QStringList &Lines)
{
    PrepareTable(NTS, 0, tbNote);
    Lines.append(LatinDefinition());
}

// Image targets fall to the default and yield no lines.
void FormatHypertext(THT &HT, QStringList &Lines, const TAltVersion &AltVersion)
{
    switch (HT.NoteType) {
    case GRK:
    case HEB:
    case TPC:
    case NTS:
        GetNoteModuleText(HT, Lines);
        break;
    case VSN:
        GetVerseText(HT, Lines, AltVersion);
        break;
    default:
        break;
    }
}

// The flags are tested before the general case because a footnote or an original-language word
// also carries an ordinary note type, which FormatHypertext would look up as a whole entry. A
// target without a module (-1) yields no entry text.
QStringList FloatingWindowLines(THT &HT, const TAltVersion &AltVersion)
{
    FontMultiplier() = 1;
    QStringList lines;
    if (HT.FootnoteMarker)
        FormatFootNoteMarker(HT, lines);
    else if (HT.NoteType == LAT)
        FormatLatinDefinitionOrVerbParsingInformation(lines);
    else if (HT.OriginalLanguageText)
        FormatOriginalLanguageText(HT, lines);
    else if (HT.NotePtr != -1)
        FormatHypertext(HT, lines, AltVersion);
    // The symbols are explained by the module under the pointer, which may differ from the module
    // of the entry shown above them.
    if (AnalyticalSymbols::IsGrammarSymbol(HT.FloatingWindowAnalyticalGrammar)) {
        QStringList explained;
        AnalyticalSymbols::SymbolsUsedInTextExplained(explained, HT.FloatingNoteType, HT.FloatingNotePtr,
                                                      HT.NoteNmbr, HT.FloatingWindowAnalyticalGrammar);
        lines.append(explained);
    }
    return lines;
}

QString CleanFloatingText(const QString &Text)
{
    QString text = Text;
    text.remove(QStringLiteral("\\!")).remove(QStringLiteral("\\$"));
    // One bold stretch ending a line and a bold link opening the next are joined: both codes, the
    // blank and the "#" go, and the bold simply runs on across the line break.
    text.replace(QStringLiteral("\\\\\r\n \\\\#"), QStringLiteral("\r\n"));
    return text;
}

// True means that no tabs are shown: the target has no comparable entry in sibling modules, as
// with composite entries, numbers beyond the lexicon's last Strong's number, images and footnotes.
bool TabControlSuppressTabs(const THT &HT)
{
    if (HT.NotePtr == -1 || Services::ShellQueries.GetCompositeDictionaryEntry(HT.NoteType, HT.NotePtr, HT.NoteNmbr))
        return true;
    if ((HT.NoteType == GRK && HT.NoteNmbr > LastGreekStrongs) || (HT.NoteType == HEB && HT.NoteNmbr > LastHebrewStrongs))
        return true;
    if (HT.NoteType == TPC && Services::Shell.IsSystemDictionary(HT.NoteType, HT.NotePtr))
        return true;
    if (HT.NoteType == IMG)
        return true;
    const TModuleCode code = WithCatalogue([&HT](TBibleCtl &c) {
        return c.FindModuleType(HT.NoteType, HT.NotePtr) ? c.GetModuleCode() : mcUndefined;
    });
    if (code == mcTopics || code == mcBook || code == mcDictionary || code == mcThemes)
        return true;
    return HT.FootnoteMarker || HT.OriginalLanguageText || HT.GreekParsing;
}

// Offers the selected modules of the same type and module code. When there is no choice to offer,
// the list is empty and Current is -1.
QStringList TabControlTabs(TNoteType NoteType, TNotePtr NotePtr, int &Current)
{
    Current = -1;
    QStringList tabs;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return tabs;
    QString own;
    TModuleCode code = mcUndefined;
    const bool found = WithCatalogue([&](TBibleCtl &c) {
        if (!c.FindModuleType(NoteType, NotePtr))
            return false;
        own = c.GetModuleAbr();
        code = c.GetModuleCode();
        return true;
    });
    if (!found)
        return tabs;
    // The module's own tab goes in first, so it is present even when the module is not selected;
    // the contains test below keeps it from appearing twice.
    tabs.append(own);
    for (TNotePtr index = 0; index < 65536; ++index) {
        QString abbreviation;
        bool offered = false;
        const bool exists = WithCatalogue([&](TBibleCtl &c) {
            if (!c.FindModuleType(NoteType, index))
                return false;
            offered = c.GetModuleSelected() && c.GetModuleCode() == code;
            abbreviation = c.GetModuleAbr();
            return true;
        });
        // Module pointers are taken to run from 0 without gaps, so the first one not found ends
        // the search.
        if (!exists)
            break;
        if (offered && !tabs.contains(abbreviation))
            tabs.append(abbreviation);
    }
    if (tabs.size() < 2)
        return {};
    std::sort(tabs.begin(), tabs.end(), [](const QString &a, const QString &b) {
        return TStringList::CompareText(a, b) < 0;
    });
    // Looked up after sorting, which moves the own tab: C, A, B becomes A, B, C, and Current is 2
    // for C.
    Current = int(tabs.indexOf(own));
    return tabs;
}

} // namespace FloatExt
