// Link texts: normalising, command and kind words, modules by name, the
// targets of numbers and references (unit DLLHT).
#include "engine/DLLHT.h"

#include "core/DllMisc.h"
#include "core/NeighbourServices.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"

namespace DLLHT {

namespace {

// Command words: a digit (the command) and the word.
const char *const CommandWords[] = {
    "0 see",  "0 zie",  "0 siehe", "0 voir", "0 см.", "0 ==>", "0 exec",
    "0 goto", "0 gehezu", "0 vide", "0 mira", "0 ver",  "0 vérse", "1 #", "2 *",
};

// Kind words: the kind's name (five characters), a blank, the word.
const char *const KindWords[] = {
    "ntGRK definition", "ntGRK definitie",  "ntGRK définition", "ntGRK статью",
    "ntIMG abbildung",  "ntIMG afbeelding", "ntIMG bild",       "ntIMG carte",
    "ntIMG diagram",    "ntIMG diagramm",   "ntIMG figure",     "ntIMG figuur",
    "ntIMG foto",       "ntIMG image",      "ntIMG imagen",     "ntIMG kaart",
    "ntIMG karte",      "ntIMG map",        "ntIMG picture",    "ntIMG tabel",
    "ntIMG tabelle",    "ntIMG table",      "ntIMG карту",      "ntIMG рисунок",
    "ntIMG схему",      "ntIMG таблицу",    "ntIMG снимок",     "ntNTS commentaar",
    "ntNTS kommentar",  "ntNTS note",       "ntNTS notitie",    "ntNTS notiz",
    "ntNTS комментарий", "ntTPC artikel",   "ntTPC onderwerp",  "ntTPC thema",
    "ntTPC thŠme",      "ntTPC thème",      "ntTPC topic",      "ntVSN bibelstelle",
    "ntVSN passage",    "ntVSN стих",
};

// Two backslashes switch bold on and, at the next occurrence, off again.
const QString Bold = QStringLiteral("\\\\");

// The image module that numbers 1000000..1099999 point into.
const QString ImageModule = QStringLiteral("Image");

int TokenCount(const QString &text)
{
    // Tokens are numbered from 1 and an empty one ends the count, so the result is also the number
    // of the last token.
    int n = 0;
    while (!DllMisc::Token(text, n + 1).isEmpty())
        ++n;
    return n;
}

// Every span from Open to the next Open (or the end) becomes one blank.
QString BlankSpans(const QString &text, const QString &open)
{
    QString out;
    qsizetype at = 0;
    for (;;) {
        const qsizetype start = text.indexOf(open, at);
        if (start < 0) {
            out += text.mid(at);
            return out;
        }
        out += text.mid(at, start - at) + u' ';
        const qsizetype end = text.indexOf(open, start + open.size());
        // A span without a closing mark swallows the rest: "a*b*c" gives "a c", but "a*b" gives "a
        // ".
        if (end < 0)
            return out;
        at = end + open.size();
    }
}

// Only the bold text stays; the codes and everything outside bold become blanks.
QString KeepBold(const QString &text)
{
    // Characters are overwritten in place, so the length stays the same and words on either side
    // of a code cannot run together. A bold code that is never closed keeps the text up to the
    // end.
    QString out = text;
    bool inBold = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.mid(i, 2) == Bold) {
            out[i] = u' ';
            out[i + 1] = u' ';
            ++i;
            inBold = !inBold;
        } else if (!inBold) {
            out[i] = u' ';
        }
    }
    return out;
}

bool IsOpening(QChar c) { return c == u'(' || c == u'[' || c == u'{'; }
bool IsClosing(QChar c) { return c == u')' || c == u']' || c == u'}'; }

// A modifier that names a multimedia type turns the target into a multimedia target.
void ApplyMultimedia(THT &ht)
{
    if (ht.NoteModifier.isEmpty() || Services::TextWindowQueries.MultiMediaType(ht.NoteModifier) == 0)
        return;
    // The original type moves to NoteImage before NoteType is replaced, so NoteType must already
    // be final when this is called. Clearing the modifier keeps a second call from converting
    // again.
    ht.NoteImage = ht.NoteType;
    ht.NoteType = Services::TextWindowQueries.GetMultiMediaNoteType(ht.NoteModifier);
    ht.NoteModifier.clear();
}

bool IsMultimediaModifier(const QString &modifier)
{
    return !modifier.isEmpty() && Services::TextWindowQueries.MultiMediaType(modifier) != 0;
}

// A number value: a Strong's number, an image or a topic.
int NumberTarget(const QString &text, const QString &value, THT &ht, TNoteType kind, TNoteType placeKind,
                 int noteNmbr)
{
    // With fewer than three tokens there is no room for command, kind and number, so "see 25" is
    // read as a Strong's number whatever kind was passed in.
    if (TokenCount(text) < 3)
        kind = GRK;
    // Longer runs than seven digits lie outside both ranges.
    if (value.size() > 7)
        return npNotALink;
    // At most seven digits are left here, so the conversion cannot overflow.
    int number = value.toInt();
    if (!((number >= 0 && number <= 99997) || (number >= 1000000 && number <= 1099999)))
        return npNotALink;
    // 1000123 means image 123: the module comes from ImageModule and the remainder below gives the
    // number.
    if (number >= 1000000) {
        kind = IMG;
        ht.NotePtr = FindModulePtr(ImageModule);
    }
    number %= 100000;
    const bool leadingZero = value.startsWith(u'0');
    // NotePtr is still -1 when the link named no module. Only then is the kind worked out from the
    // number; a named module keeps its own kind.
    if (ht.NotePtr == -1) {
        if (kind == GRK) {
            // A leading zero or a value from 5999 up means Hebrew: "25" is Greek, "0430" and
            // "7225" are Hebrew, and "9000" is above 8853 and no link.
            if (leadingZero || number >= 5999)
                kind = HEB;
            if (kind == HEB && number > 8853)
                return npNotALink;
            // In a commentary note numbered below 23146, a number that would pass as Greek is
            // taken as Hebrew.
            if (kind == GRK && placeKind == NTS && noteNmbr < 23146)
                kind = HEB;
        } else if (kind == HEB) {
            if (!leadingZero && number < 5999)
                kind = GRK;
            if (kind == HEB && number > 8853)
                return npNotALink;
        } else if (kind == NTS && !IsMultimediaModifier(ht.NoteModifier)) {
            // A bare number of kind NTS points to a topic, unless its modifier names a multimedia
            // type.
            kind = TPC;
        }
        if (kind == GRK || kind == HEB)
            ht.NotePtr = BibleFil::BibleCtl ? BibleFil::BibleCtl->GetModuleDefault(kind) : -1;
    }
    ht.NoteType = kind;
    ht.NoteNmbr = number;
    ApplyMultimedia(ht);
    return npResolved;
}

} // namespace

// One buffer shared by the whole unit. HTGetX stores the normalised link text in it, and the list
// reader replaces that with the piece it could not read, so its content lasts only until the next
// link.
QString &HypertextText()
{
    static QString text;
    return text;
}

// Returns the digit in front of the matching word: 0 for a link, 1 for a reference list, 2 for
// "*", and -1 for any other token. The token is lowered before comparing, so table entries must be
// in lower case.
int NoteCmd(const QString &token)
{
    const QString word = UniCode::ToLower(token);
    for (const char *entry : CommandWords) {
        const QString line = QString::fromUtf8(entry);
        if (line.mid(2) == word)
            return line.at(0).digitValue();
    }
    return -1;
}

// Relies on the fixed layout of KindWords: "ntIMG map" splits into the type name in the first five
// characters and the word from the seventh on.
TNoteType NoteCmdType(const QString &token)
{
    const QString word = UniCode::ToLower(token);
    for (const char *entry : KindWords) {
        const QString line = QString::fromUtf8(entry);
        if (line.mid(6) == word)
            return Services::ShellQueries.StrToNoteType(line.left(5));
    }
    return ntUndefined;
}

// On success the catalogue stays on the module found, so callers read its fields first and call
// EndAccess afterwards. BibleCtl must exist. For developers the user compiled module goes before
// the named one, unless the name already is a user compiled one; for others it is the second
// choice.
bool FindActiveModule(const QString &abbreviation)
{
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const QString userCompiled = Services::CompilerQueries.UserCompiledModuleName(abbreviation);
    if (KyvTypes::Userlevel(ulDeveloper) && !BibleFil::IsUserCompiledTextModuleName(abbreviation) &&
        catalogue.FindActiveModule(userCompiled))
        return true;
    return catalogue.FindActiveModule(abbreviation) || catalogue.FindActiveModule(userCompiled);
}

TNotePtr FindModulePtr(const QString &abbreviation)
{
    if (!BibleFil::BibleCtl || abbreviation.isEmpty())
        return -1;
    const TNotePtr found = FindActiveModule(abbreviation) ? BibleFil::BibleCtl->GetModuleNotePtr() : -1;
    BibleFil::BibleCtl->EndAccess();
    return found;
}

// An unknown name leaves ht as it is, which lets NotePars fall back on the type already stored
// there.
void NoteLd(const QString &abbreviation, THT &ht)
{
    if (!BibleFil::BibleCtl || abbreviation.isEmpty())
        return;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    if (FindActiveModule(abbreviation)) {
        ht.NoteType = catalogue.GetModuleNoteType();
        ht.NotePtr = catalogue.GetModuleNotePtr();
    }
    catalogue.EndAccess();
}

QString HTExtrct(const QString &source)
{
    QString text = source;
    // Quoted text and web addresses skip the clean-up, which would damage them; they are only
    // trimmed and freed of enclosing brackets.
    if (!text.contains(u'"') && !Services::NotesQueries.IsWebSite(text)) {
        if (text.contains(u'#'))
            text = XrefDeleteComments(text);
        text.replace(u'.' + Bold, Bold);
        if (text.endsWith(u'.'))
            text.chop(1);
        text.removeIf([](QChar c) { return c.unicode() < 0x20; });
        // The longer code goes first: "*" alone would also match inside "\*" and leave the
        // backslash behind.
        text = BlankSpans(text, QStringLiteral("\\*"));
        text = BlankSpans(text, QStringLiteral("*"));
        if (text.contains(Bold))
            text = KeepBold(text);
        const qsizetype hash = text.indexOf(u'#');
        if (hash >= 0) {
            const qsizetype slash = text.left(hash).indexOf(u'/');
            const qsizetype from = slash >= 0 ? slash : hash;
            // The text before the list is dropped and "# " put in front, so that NoteCmd
            // recognises the first token: "see #Joh 3:16)" becomes "# Joh 3:16". If a slash
            // precedes the "#", the text starts after the slash instead.
            text = QStringLiteral("# ") + text.mid(from + 1);
            text.removeIf([](QChar c) { return c == u'\\' || c == u'|' || c == u')'; });
        }
    }
    text = text.trimmed();
    // Digits in round brackets keep them, so "(430)" does not reach NotePars as a bare number,
    // while "[430]" does.
    if (text.size() > 2 && text.front() == u'(' && text.back() == u')' && IsDigits(text.mid(1, text.size() - 2)))
        return text;
    if (text.size() >= 2 && IsOpening(text.front()) && IsClosing(text.back()))
        text = text.mid(1, text.size() - 2).trimmed();
    return text;
}

// Decides what a normalised link text points to. It returns npXrefs for a reference list, which
// the caller must read, npResolved when ht holds the target, and npNotALink otherwise. ht may be
// partly changed even when there is no link.
int NotePars(const QString &source, THT &ht, TNoteType noteType, int noteNmbr)
{
    QString text = source;
    if (text.trimmed().isEmpty())
        return npNotALink;
    QString command = DllMisc::Token(text, 1);
    // A language may hang on the command: "see_dut" sets NoteLang to "dut" and is then matched as
    // "see".
    const qsizetype underscore = command.indexOf(u'_');
    if (underscore >= 0) {
        ht.NoteLang = command.mid(underscore + 1, 3);
        command = command.left(underscore);
    }
    const int cmd = NoteCmd(command);
    if (cmd == 1)
        return npXrefs;
    if (cmd == 2)
        return npNotALink;
    if (cmd == -1 && text.contains(u'#'))
        return npXrefs;

    // From here on -1 means that no module was named; NoteLd may replace it, and NumberTarget
    // tests it.
    ht.NotePtr = -1;
    TNoteType kind = noteType;
    if (cmd >= 0) {
        const QString word = DllMisc::Token(text, 2);
        kind = NoteCmdType(word);
        // A second word that is no kind word is tried as a module name. If that is unknown too,
        // the kind is the one HTGetX put in ht.
        if (kind == ntUndefined) {
            NoteLd(word, ht);
            kind = ht.NoteType;
        }
    }
    // An odd count leaves a quote open, so all of them are blanked before the tokens are counted.
    if (text.count(u'"') % 2 == 1)
        text.replace(u'"', u' ');

    const int tokens = TokenCount(text);
    QString value = DllMisc::Token(text, tokens);
    // In "see topic 12 @@ mp3" the modifier is "mp3" and the value is "12".
    if (tokens >= 3 && DllMisc::Token(text, tokens - 1) == QLatin1String("@@")) {
        ht.NoteModifier = value;
        value = DllMisc::Token(text, tokens - 2);
    }
    if (kind == MMP || kind == WE || kind == DOC)
        ht.NoteModifier = DllMisc::Token(text, tokens);

    // Ends as the index where the trailing digits start: 0 for a pure number, the full size when
    // the value does not end in a digit. Neither needs splitting.
    qsizetype digits = value.size();
    while (digits > 0 && value.at(digits - 1).isDigit())
        --digits;
    if (digits > 0 && digits < value.size()) {
        const QChar separator = value.at(digits - 1);
        // A prefix is cut off only when the value is no Bible reference: "abc-25" leaves "25" for
        // the number rules.
        if ((separator == u'-' || separator == u'.' || separator == u'_') && Parse(value) != 0) {
            value = value.mid(digits);
            if (value.isEmpty() || !IsValidNumberToken(text))
                return npNotALink;
        }
    }

    if (IsDigits(value))
        return NumberTarget(text, value, ht, kind, noteType, noteNmbr);

    if (kind == GRK)
        return NoteDictionary(ht, value) ? npResolved : npNotALink;
    if (kind == WE || kind == DOC) {
        ht.NoteType = kind;
        return npResolved;
    }
    if (cmd < 0)
        return npNotALink;
    if (kind != VSN)
        kind = NTS;
    // Parse leaves its result in CurrentRef, which is read just below, so no other parsing may
    // come between.
    if (Parse(value) != 0)
        return npNotALink;
    ht.NoteType = kind;
    ht.NoteNmbr = DLLInit::CurrentRef.verse_no;
    ht.XrefType = xtPassage;
    ApplyMultimedia(ht);
    return npResolved;
}

// Resolves a link text seen from the place given by the last three arguments. Every field of ht
// set below is overwritten before parsing, so a caller that needs the old values must save them.
bool HTGetX(const QString &source, THT &ht, TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    const DLLCalls::TSavedModule saved;
    QString text = source;
    text.remove(QStringLiteral("!!"));
    text = HTExtrct(text);
    HypertextText() = text;
    ht.NoteLang = KyvTypes::Opt.Language;
    ht.NoteType = noteType;
    ht.NoteNmbr = noteNmbr;
    ht.NotePtr = notePtr;
    ht.NoteModifier.clear();
    ht.XrefType = xtUndefined;
    ht.NoteImage = ntUndefined;
    // -1 in front means that there is no list, as opposed to 0 for an empty one.
    ht.xrefs = {-1};
    const int parsed = NotePars(text, ht, noteType, noteNmbr);
    if (parsed != npXrefs)
        return parsed == npResolved;

    // A list continues from the book and chapter of the place it stands in.
    if (!DLLCalls::SetMdsPtr(VSN, KyvTypes::CurrentBibleVersion, {}, 0))
        return false;
    // A place that is no valid verse number falls back on verse 1, so that the list has a book and
    // chapter to start from.
    const int place = noteNmbr <= 0 || !DLLVTxt::VerseChk(noteNmbr) ? 1 : noteNmbr;
    DLLVTxt::Vrs2Ref(place, fmXrefLong);
    ht.xrefs = {0};
    const int result = SetRange(text, ht);
    // Type and kind are set even when the list failed; only the return value tells the two cases
    // apart.
    ht.NoteType = VSN;
    ht.XrefType = xtXrefs;
    return result == 0;
}

} // namespace DLLHT
