/*
 * Supplies the default answers behind the program's query objects. Each constructor pairs a
 * query's name with a function that computes its answer, and the objects at the end are the
 * instances that callers use. Many defaults hand back their input or a fixed value; others apply
 * small rules to file names, verse references, paths or note types, some through the helpers at
 * the top. Some functions ask ShellQueries for a setting, and they do so when called, not when
 * they are constructed.
 */
#include "core/NeighbourServices.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace Services {

namespace {

// The position is the TNoteType value: NoteTypeToStr indexes with it and StrToNoteType casts the
// index back. Reordering the names, or adding one out of step with the enum, would break both
// directions.
const std::array<const char *, 13> NoteTypeNames = {"ntGRK", "ntHEB", "ntTPC", "ntIMG", "ntNTS", "ntVSN", "ntMMP",
                                                    "ntSSP", "ntWWW", "ntDoc", "ntLAT", "ntPPC", "ntADB"};

bool HasExtension(const QString &fileName, const char *extension)
{
    // suffix() is the part after the last dot, without the dot, so callers pass "Dct" and not
    // ".Dct".
    return QFileInfo(fileName).suffix().compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

uint8_t MultiMediaKind(const QString &name)
{
    static const std::pair<const char *, uint8_t> kinds[] = {{".avi", 3}, {".mp4", 3}, {".m4v", 3},
                                                             {".Jpg", 1}, {".Png", 1}, {".mpg", 2},
                                                             {".mp3", 2}, {".kyv", 1}, {".wav", 2}};
    // The whole text is compared, so name must be a bare extension, with or without its dot: "jpg"
    // and ".JPG" both give 1, while "photo.jpg" gives 0, the value for no known kind.
    const QString dotted = name.startsWith(QLatin1Char('.')) ? name : QLatin1Char('.') + name;
    for (auto [extension, kind] : kinds)
        if (dotted.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return kind;
    return 0;
}

// In every blank-separated token with more than one ":", all but the first
// become ",": "3:16:18" reads "3:16,18".
QString KeepFirstColonPerToken(const QString &text)
{
    // Empty pieces are kept in the split, so that the join restores runs of blanks exactly.
    QStringList tokens = text.split(QLatin1Char(' '));
    for (QString &token : tokens) {
        const int first = token.indexOf(QLatin1Char(':'));
        if (first < 0)
            continue;
        for (int i = first + 1; i < token.size(); ++i)
            if (token[i] == QLatin1Char(':'))
                token[i] = QLatin1Char(',');
    }
    return tokens.join(QLatin1Char(' '));
}

QString VerseStyleToEnglish(const QString &reference, int mode)
{
    QString text = reference.trimmed();
    // Taken from the input before any replacement, since modes 1 and 2 leave a reference alone
    // once it has a colon.
    const bool hasColon = text.contains(QLatin1Char(':'));
    switch (mode) {
    case 0:
        // Mode 0 changes every dot even beside a colon: "3:16.18" becomes "3:16:18", which mode 1
        // would leave as it is.
        text.replace(QLatin1Char('.'), QLatin1Char(':'));
        break;
    case 1:
        if (!hasColon)
            text.replace(QLatin1Char('.'), QLatin1Char(':'));
        break;
    case 2:
        if (!hasColon) {
            // Dots and commas both end as colons, then the blanks beside them go, and then only
            // the first colon in each token survives: "3, 16. 18" becomes "3: 16: 18", "3:16:18"
            // and at last "3:16,18". The blanks must go before the last step; otherwise "3:" and
            // "16:" would be separate tokens and each keep its colon.
            text.replace(QLatin1Char('.'), QLatin1Char(','));
            text.replace(QLatin1Char(','), QLatin1Char(':'));
            text.replace(QStringLiteral(": "), QStringLiteral(":"));
            text.replace(QStringLiteral(" :"), QStringLiteral(":"));
            text = KeepFirstColonPerToken(text);
        }
        break;
    default:
        break;
    }
    return text;
}

bool IsIndexLine(const QString &line)
{
    const QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // value() gives an empty string when there is no such token, so an empty line is simply not an
    // index line. A leading "\." is stepped over, and the next token must then equal the keyword
    // in full.
    QString token = tokens.value(0);
    if (token == QLatin1String("\\."))
        token = tokens.value(1);
    return token.compare(QLatin1String("$Index"), Qt::CaseInsensitive) == 0 ||
           token.compare(QLatin1String("$Library"), Qt::CaseInsensitive) == 0;
}

QString Unchanged(const QString &text) { return text; }

} // namespace

TCompilerQueries::TCompilerQueries()
    : IsInvalidTokenMarkerInToken("IsInvalidTokenMarkerInToken",
                                  [](const QString &text) { return text.startsWith(QLatin1String("!!")); }),
      UserCompiledModuleName("UserCompiledModuleName", [](const QString &abbreviation) {
          // One underscore at most is removed: "_Abc" gives "Abc" and "__Abc" gives "_Abc".
          return abbreviation.startsWith(QLatin1Char('_')) ? abbreviation.mid(1) : abbreviation;
      })
{
}

TTextWindowQueries::TTextWindowQueries()
    : FixHyperlinkPath("FixHyperlinkPath",
                       [](const QString &path) { return QString(path).replace(QStringLiteral(" \\"), QStringLiteral("\\")); }),
      GetFootNoteFontSize("GetFootNoteFontSize",
                          [](int size) {
                              // RTF's \fs counts half-points, so 2 * size is the full size.
                              // Otherwise the note gets two thirds of it, rounded up to a
                              // half-point: size 12 gives 50 / 3 = 16, which is 8 points, and size
                              // 10 gives 42 / 3 = 14, which is 7 points.
                              const int halfPoints = ShellQueries.ProjectorMode() ? 2 * size : (4 * size + 2) / 3;
                              // The blank ends the control word; without it, digits at the start
                              // of the following text would be read as part of the size.
                              return QStringLiteral("\\fs") + QString::number(halfPoints) + QLatin1Char(' ');
                          }),
      GetMultiMediaNoteType("GetMultiMediaNoteType",
                            [](const QString &name) {
                                switch (MultiMediaKind(name)) {
                                case 1: return IMG;
                                case 2:
                                    return name.contains(QLatin1String(".wav"), Qt::CaseInsensitive) ? SMP : MMP;
                                case 3: return MMP;
                                default: return ntUndefined;
                                }
                            }),
      MdiCaption("MdiCaption", [] { return QStringLiteral(" (Mdi)"); }),
      MultiMediaType("MultiMediaType", MultiMediaKind),
      PrintRTFDocument("PrntRTF.TPrintRTF",
                       [](const QString &, const QString &title, const QStringList &) {
                           IOLib::SignalContinue(QStringLiteral("PrntRTF.TPrintRTF: printing is not available; \"") +
                                                 title + QStringLiteral("\" was not printed"));
                           // False tells the caller that nothing was printed, after the user has
                           // been told the title.
                           return false;
                       })
{
}

// GetIconPath reads HDPath at each call, so a later change of folder is seen. HDPath must end with
// a separator, as none is added.
TShellQueries::TShellQueries()
    : GetIconPath("GetIconPath", [] { return KyvTypes::HDPath + QStringLiteral("Icons/"); }),
      IniRegistryRead("IniRegistryRead",
                      [](const QString &key) {
                          // Keys are compared with regard to case; a key other than these two
                          // reads as empty.
                          if (key == QLatin1String("ScanForKyvCD") || key == QLatin1String("ScanForAudioCD"))
                              return QStringLiteral("1");
                          return QString();
                      }),
      NotePtrToStr("NotePtrToStr", [](TNoteType, TNotePtr) { return QStringLiteral("-1"); }),
      NoteTypeToStr("NoteTypeToStr",
                    [](TNoteType noteType) {
                        if (int(noteType) < int(NoteTypeNames.size()))
                            return QString::fromLatin1(NoteTypeNames[noteType]);
                        return QStringLiteral("nt???");
                    }),
      StrToNoteType("StrToNoteType",
                    [](const QString &name) {
                        // The match is exact, including case: "ntDoc" is found and "ntDOC" is not.
                        for (size_t i = 0; i < NoteTypeNames.size(); ++i)
                            if (name == QLatin1String(NoteTypeNames[i]))
                                return TNoteType(i);
                        return ntUndefined;
                    }),
      RemoveFormattingCodes("RemoveFormattingCodes", [](const QString &text, TFormatType) { return text; })
{
}

// ConvertKYVGreekToUnicode leaves its bool argument untouched, so a caller that reads it
// afterwards must have set it first.
TSearchQueries::TSearchQueries()
    : ConvertKYVGreekToUnicode("ConvertKYVGreekToUnicode", [](const QString &text, bool &) { return text; }),
      ConvertUnicodeToKyvGreek("GrkHeb.ConvertUnicodeToKyvGreek", [](const QString &text, const QString &) { return text; }),
      GetDictionaryItem("GetDictionaryItem",
                        [](const QString &, THT &ht) {
                            // The number carries a selector in front of its last five digits:
                            // 250123 splits into selector 2 and number 50123 and gives false,
                            // while 123 has selector 0 and gives true. The caller's ht keeps only
                            // the reduced number in both cases, so the selector cannot be read
                            // from it afterwards.
                            const int selector = ht.NoteNmbr / 100000;
                            ht.NoteNmbr %= 100000;
                            return selector == 0; // no other module is active without a catalogue
                        }),
      GetLiteralWithoutFootnoteComments("GetLiteralWithoutFootnoteComments", Unchanged),
      GetLiteralWithoutFootnotes("GetLiteralWithoutFootnotes", Unchanged),
      GetLiteralWithoutParsing("GetLiteralWithoutParsing", Unchanged),
      IsIndex("IsIndex", IsIndexLine),
      LoadDictionary("DictCtl.LoadDictionary", [](const QString &, int, const QString &, bool, bool) { return -1; }),
      RemoveGreekAccents("RemoveGreekAccents", Unchanged)
{
}

TNotesQueries::TNotesQueries()
    : ConvertAnnotatedTextToExternalRTFFormat("ConvertAnnotatedTextToExternalRTFFormat", Unchanged),
      FormatMarkupVerseText("FormatMarkupVerseText",
                            [](TNoteType, TNotePtr, const QString &text, TDataBaseOptions) { return text; }),
      FormatVerseStyleToEnglish("FormatVerseStyleToEnglish",
                                [](const QString &reference) {
                                    // The mode is fetched at each call, so a changed setting
                                    // applies to the next reference.
                                    return VerseStyleToEnglish(reference, ShellQueries.AutoFormatVerseStyleToEnglish());
                                }),
      IsSpellingDictionaryFileName("Spell.IsSpellingDictionaryFileName",
                                   [](const QString &fileName) { return HasExtension(fileName, "Dct"); }),
      IsWebSite("IsWebSite",
                [](const QString &text) {
                    // One marker anywhere in the text is enough. The two domain endings need their
                    // slash, so a bare name ending in ".com" does not count unless another marker
                    // is present.
                    for (const char *marker : {"www", "http:", "https:", ".com/", ".org/"})
                        if (text.contains(QLatin1String(marker), Qt::CaseInsensitive))
                            return true;
                    return false;
                }),
      MergeSpellingDictionary("Spell.MergeSpellingDictionary", [](const QString &, const QString &) { return true; })
{
}

TInstallQueries::TInstallQueries()
    : FixOneDrivePathToPathOnComputer("Setup2.FixOneDrivePathToPathOnComputer",
                                      [](const QString &path) {
                                          // The first "/OneDrive" or "\\OneDrive", whatever its case, taken out.
                                          const QLatin1StringView name("OneDrive");
                                          // The search starts at 1 because the character before
                                          // the match is read. A match counts only after a
                                          // separator, so a folder such as "MyOneDrive" is passed
                                          // over. The separator goes together with the name, 9
                                          // characters in all: "C:/Data/OneDrive/a.txt" becomes
                                          // "C:/Data/a.txt".
                                          for (qsizetype at = path.indexOf(name, 1, Qt::CaseInsensitive); at > 0;
                                               at = path.indexOf(name, at + 1, Qt::CaseInsensitive))
                                              if (path[at - 1] == u'/' || path[at - 1] == u'\\')
                                                  return QString(path).remove(at - 1, name.size() + 1);
                                          return path;
                                      }),
      IsDefFile("IsDefFile", [](const QString &fileName) { return HasExtension(fileName, "Def"); }),
      IsFileReadWriteAccessRights("IsFileReadWriteAccessRights",
                                  [](const QString &fileName) {
                                      // The folder is tested and not the file, so the question can
                                      // be asked about a file that is yet to be created.
                                      const QFileInfo folder(QFileInfo(fileName).absolutePath());
                                      return folder.isDir() && folder.isWritable();
                                  })
{
}

TLanguageDataQueries::TLanguageDataQueries()
    : FlagUniqueWords("FlagUniqueWords", [](TNoteType, TNotePtr, int, const QString &text) { return text; }),
      IsStrongsNoteSet("LanguageDataQueries.IsStrongsNoteSet",
                       [](const QStringList &lines) {
                           // One line with the marker, its blank and underscore included, settles
                           // the answer; an empty list gives false.
                           for (const QString &line : lines)
                               if (line.contains(QLatin1String("$$ _")))
                                   return true;
                           return false;
                       }),
      CheckFootNotes("LanguageDataQueries.CheckFootNotes",
                     [](const QStringList &, QString &message, int &column, int &line) {
                         // The outputs are reset so that the caller does not go on with a message
                         // or position from an earlier check.
                         message.clear();
                         column = 0;
                         line = 0;
                         return true;
                     })
{
}

// The two differ when the text is too long: at width 3, PadLine leaves "abcde" whole and PadR cuts
// it to "abc". PadR treats a negative width as 0 and so gives an empty string.
TBookkeepingQueries::TBookkeepingQueries()
    : PadLine("PadLine", [](const QString &text, int width) { return text.leftJustified(width, QLatin1Char(' ')); }),
      PadR("MailRtns.PadR",
           [](const QString &text, int width) { return text.leftJustified(qMax(width, 0), QLatin1Char(' '), true); })
{
}

// The order of these definitions does not matter to the functions that use ShellQueries, since
// construction does not call them. Static initialisers in other source files should not query
// these objects, because C++ does not fix the order between files.
TCoreQueries CoreQueries;
TCompilerQueries CompilerQueries;
TTextWindowQueries TextWindowQueries;
TShellQueries ShellQueries;
TSearchQueries SearchQueries;
TNotesQueries NotesQueries;
TBuilderQueries BuilderQueries;
TInstallQueries InstallQueries;
TLanguageDataQueries LanguageDataQueries;
TTranslationQueries TranslationQueries;
TBookkeepingQueries BookkeepingQueries;
TAccessoriesQueries AccessoriesQueries;

} // namespace Services
