/*
 * Builds a daily reading plan as a note set, and a desktop that opens on it.
 * SetMenuCaptionForQuietTime has to load the language file into the shared Sections() first,
 * because the page texts and the commentary's name are read from there and are empty until then.
 * CmdOK then drives the work: it cleans the name, checks it against the catalogue and calls
 * CreateQuietTimeDiary, which registers a new set if needed and writes the readings, then the
 * fixed pages. Only after that succeeds does it let CreateQuietTimeDiaryDesktop fill the desktop
 * template and record it as the daily desktop.
 */
#include "notes/QuietTimeDiary.h"
#include "core/HookGroup.h"

#include "core/CommonNoteSets.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MDialog.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/Strtstat.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysNames.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace QuietTimeDiary {

namespace {

// In the order of TSection, which counts from 1 while this array counts from 0: qsForm is 3 and
// its name is entry 2. The loader compares these names with the file, so enum, array and file must
// change together.
const char *const SectionNames[SectionCount] = {
    "DailyReading",      "Devotional",         "Form",
    "FormHelp",          "Hints",              "MeditationAid",
    "MenuItem",          "ModuleToCommentOn",  "NoteControl",
    "PrayerListIndex",   "PrayerListDailyPraiseList", "PrayerListDailyPrayerList",
    "PrayerListEachDay", "ErrorPathNotExist",  "ErrorInvalidFileName",
    "ErrorQuietTimeDiaryNameExists"};

// Leading and repeated blanks are skipped; a blank line gives an empty token.
QString FirstToken(const QString &Line) { return Line.section(u' ', 0, 0, QString::SectionSkipEmpty); }

// An empty folder stays empty; a slash added to it would turn it into the root directory.
QString WithSlash(QString Folder)
{
    if (!Folder.isEmpty() && !Folder.endsWith(u'/'))
        Folder += u'/';
    return Folder;
}

// The catalogue entry of an abbreviation: its kind, pointer and content.
struct TModule {
    // The other fields hold their defaults, and mean nothing, while this is false.
    bool Found = false;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
    TModuleCode Code = mcUndefined;
};

// Copies the values out of the lookup entry, so that callers hold no entry while they go on to
// change the catalogue or write notes.
TModule FindModule(const QString &Abbr)
{
    TModule module;
    const BibleFil::TModuleLookup entry(Abbr, BibleFil::TModuleLookup::AnyEntry);
    if (entry) {
        module.Found = true;
        module.NoteType = entry->GetModuleNoteType();
        module.NotePtr = entry->GetModuleNotePtr();
        module.Code = entry->GetModuleCode();
    }
    return module;
}

void ShowError(const QString &Text)
{
    Msgs::MessageBox(Text, MDialog::mtError, {MDialog::mbOK}, Sections().First(qsForm));
}

// Registers the diary: control file, catalogue entry, note map.
bool CreateNoteSetControl(const QString &Folder, const QString &Name)
{
    // The steps build on each other: the control file needs its directory, the catalogue entry is
    // made from the control data, and the note map comes last. A false result can therefore leave
    // the earlier steps' files or entry in place.
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return false;
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = Name;
    control.NoteType = NTS;
    control.FontName = KyvTypes::Opt.FontName;
    control.FixedFontName = KyvTypes::Opt.FixedFontName;
    control.FontStyle = 0;
    // The same value is passed to BldNoteMap below.
    control.Radix = 50;
    // This code marks the set as a diary: CreateQuietTimeDiary and CmdOK write over an existing
    // set only if it carries it, and DiaryTitles lists by it.
    control.ModuleCode = mcQuietTimeDiary;
    control.ModuleNoteIndex = 0;
    control.AssociatedBibleVersion = catalogue->Name(VSN, KyvTypes::CurrentBibleVersion);
    control.CodePage = CDPG_English;
    control.Language = lcEnglish;
    control.SmartScrolling = true;
    // Undoes the underscores CmdOK puts in for blanks: "QT_Diary_Two" gets the title "QT Diary
    // Two". Typing or picking that title leads back to the same abbreviation.
    control.Title = QString(Name).replace(u'_', u' ');

    const QString path = Folder + Name;
    // Folder must already end with a slash. With "/data/" and "QT_Diary" the file lies in the
    // directory "/data/QT_Diary00/".
    const QString controlFile = path + QStringLiteral("00/") + BibleFil::GetModuleSuffix(NTS) + QStringLiteral("03000");
    if (!IOLib::MakeDir(path + QStringLiteral("00")) || !BibleFil::SaveNotesCtl(controlFile, control)) {
        IOLib::SignalContinue(QStringLiteral("QuietTimeDiary.CreateQuietTimeDiary cannot write <") + controlFile +
                              QLatin1Char('>'));
        return false;
    }
    if (!catalogue->AddModuleFromNoteControlData(control, path)) {
        catalogue->EndAccess();
        return false;
    }
    catalogue->SetModuleSelected(true);
    catalogue->SetModulePath(path);
    // Read while the new entry is still the current one, before EndAccess; the date lookup below
    // needs it.
    const TNotePtr notePtr = catalogue->GetModuleNotePtr();
    catalogue->EndAccess();
    const QString date = catalogue->GetModuleLastAccessDate(NTS, notePtr);
    if (const BibleFil::TModuleLookup entry(Name, BibleFil::TModuleLookup::AnyEntry); entry)
        entry->SetModuleDate(date);
    catalogue->FileSave(KyvTypes::UDPath);
    try {
        Common::BldNoteMap(Name, 50, {}, Folder);
    } catch (const std::exception &) {
        // BldNoteMap has reported why; the diary cannot be written without its map.
        return false;
    }
    return true;
}

// Only the first line of the section carries placeholders: $1 becomes the range, $2 the commentary
// and $3 the first verse, such as "Gen 1:1-5" for $1 and "Gen 1:1" for $3. An empty section gives
// an empty note text.
QStringList ReadingLines(const QString &Range, const QString &Module, const QString &StartRef)
{
    QStringList lines = Sections()[qsDailyReading];
    if (!lines.isEmpty()) {
        QString &first = lines.first();
        first.replace(QStringLiteral("$3"), StartRef);
        first.replace(QStringLiteral("$2"), Module);
        first.replace(QStringLiteral("$1"), Range);
    }
    return lines;
}

bool WriteNote(TNotePtr NotePtr, int NoteNmbr, const QStringList &Lines)
{
    TStringList lines;
    lines.AddStrings(Lines);
    return DLLNotes::NoteTextWrite(NTS, NotePtr, NoteNmbr, lines, QString(), false, false);
}

// Notes 23147-23158: the fixed pages, one prayer page per weekday.
bool CreateSpecialItems(TNotePtr NotePtr)
{
    const std::pair<int, TSection> pages[] = {{HintsNote, qsHints},
                                              {MeditationAidNote, qsMeditationAid},
                                              {PrayerListIndexNote, qsPrayerListIndex},
                                              {DailyPraiseListNote, qsPrayerListDailyPraiseList},
                                              {DailyPrayerListNote, qsPrayerListDailyPrayerList}};
    // The write stands to the left of && here and in the loop below, so one failed page does not
    // keep the others from being written, yet the result still turns false.
    bool ok = true;
    for (const auto &[note, section] : pages) {
        QStringList lines = Sections()[section];
        // These pages have no value for the placeholder, so it is taken out; the weekday pages
        // below put the day's name there.
        for (QString &line : lines)
            line.remove(QStringLiteral("$1"));
        ok = WriteNote(NotePtr, note, lines) && ok;
    }
    QStringList days;
    Msgs::GetMessageList(Msgs::ControlDaysOfWeek, days);
    for (int day = 0; day < 7; ++day) {
        QStringList lines = Sections()[qsPrayerListEachDay];
        // Entry 0 of the list is passed over: day 0 takes entry 1 and goes to note 23152, day 6
        // takes entry 7 and goes to note 23158. A list that is too short gives an empty name
        // instead of failing.
        for (QString &line : lines)
            line.replace(QStringLiteral("$1"), days.value(day + 1));
        ok = WriteNote(NotePtr, FirstWeekdayNote + day, lines) && ok;
    }
    return ok;
}

} // namespace

QString SectionName(int Section)
{
    return Section >= 1 && Section <= SectionCount ? QString::fromLatin1(SectionNames[Section - 1]) : QString();
}

// One instance for the whole program run, created at the first call; a reference held to it sees a
// later reload.
TSections &Sections()
{
    static TSections sections;
    return sections;
}

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

QString QuiteTimeDiaryPath() { return KyvTypes::HDPath + QStringLiteral("QuietTimeDiary.") + KyvTypes::Opt.Language; }

bool IsQuietTimeDiaryAvaiable() { return QFileInfo(QuiteTimeDiaryPath()).isFile(); }

bool LoadQuietTimeMessages(TSections &Result, const QString &Path)
{
    const QString file = Path.isEmpty() ? QuiteTimeDiaryPath() : Path;
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, file))
        return false;
    // Collected in a local copy and handed over at the end, so a damaged file leaves the caller's
    // earlier texts as they were.
    TSections sections;
    int section = 1;
    bool named = false;
    const auto missing = [](int n) {
        IOLib::SignalContinue(QStringLiteral("Quite Time Diary Message missing ") + SectionName(n));
        return false;
    };
    for (int i = 0; i < lines.Count(); ++i) {
        const QString &line = lines[i];
        // A comment line needs the star as a word of its own: "* note" is skipped, while "*note"
        // is kept as text.
        if (FirstToken(line) == QStringLiteral("*"))
            continue;
        if (line == QStringLiteral("/*")) {
            // A section closed before its name line appeared is reported under the name that was
            // expected.
            if (section <= SectionCount && !named)
                return missing(section);
            ++section;
            named = false;
            continue;
        }
        // Also keeps the index below within Lines, which has entries 0 to 16.
        if (section > SectionCount)
            continue; // after the last section
        if (line.startsWith(u'_')) {
            // The name ends at the first blank, so "_Form main window" still names Form. A text
            // line cannot begin with an underscore, since it would be compared here and fail the
            // load.
            if (FirstToken(line).mid(1) != SectionName(section))
                return missing(section);
            named = true;
            continue;
        }
        sections.Lines[section].append(line);
    }
    // The last section needs no closing "/*"; any before it must be there.
    if (section < SectionCount || (section == SectionCount && !named))
        return missing(section);
    Result = sections;
    return true;
}

QString SetMenuCaptionForQuietTime()
{
    if (!IsQuietTimeDiaryAvaiable() || !LoadQuietTimeMessages(Sections()))
        return QString();
    return Sections().First(qsForm);
}

// Goes by the first eight characters of the abbreviation, not by the content code that the
// creation routines test, so a diary created under another name is not recognised here.
bool IsQuietTimeDiary(TNoteType NoteType, TNotePtr NotePtr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return false;
    const QString abbr = catalogue->Name(NoteType, NotePtr);
    return !abbr.isEmpty() && BibleFil::CompareModuleAbr(abbr.left(8), QStringLiteral("QT_Diary")) == 0;
}

// Later dollar signs stay in the hint: "Pray$Daily$early" gives "Pray" and "Daily$early". Without
// one the whole source is the text and the hint is empty.
void GetTextAndHint(const QString &Source, QString &Text, QString &Hint)
{
    const qsizetype dollar = Source.indexOf(u'$');
    Text = dollar < 0 ? Source : Source.left(dollar);
    Hint = dollar < 0 ? QString() : Source.mid(dollar + 1);
}

QString CreateNoteRange(const QString &StartRef, const QString &EndRef)
{
    // A reference is the book, one blank, chapter ":" verse; a book name may
    // itself hold blanks ("1 Sam").
    const qsizetype startBlank = StartRef.lastIndexOf(u' ');
    const qsizetype endBlank = EndRef.lastIndexOf(u' ');
    QString end = EndRef;
    // The book is dropped from the end when both books agree: "Gen 1:30" and "Gen 2:3" give "Gen
    // 1:30-2:3". If either reference has no blank after a book name, the end is kept whole.
    if (startBlank > 0 && endBlank > 0 && StartRef.left(startBlank) == EndRef.left(endBlank)) {
        const QString startPlace = StartRef.mid(startBlank + 1);
        end = EndRef.mid(endBlank + 1);
        // With the chapter equal too, only the verse is left, so a reading of one verse gives "Gen
        // 1:1-1". The colon test keeps an end without a chapter from being cut to nothing.
        if (startPlace.section(u':', 0, 0) == end.section(u':', 0, 0) && end.contains(u':'))
            end = end.section(u':', 1);
    }
    return StartRef + u'-' + end;
}

QList<int> FindVerseComments(TNoteType NoteType, TNotePtr NotePtr)
{
    QList<int> starts;
    for (int verse = 1; verse < EndMark; ++verse)
        if (DLLCalls::NoteMTst(NoteType, NotePtr, verse))
            starts.append(verse);
    // The closing mark lets the caller work out the last reading like the others, as ending one
    // before the next start. A module without verse notes gives a list of just this mark.
    starts.append(EndMark);
    return starts;
}

bool CreateQuietTimeDiary(const QString &CommentedModule, const QString &Folder, const QString &Name,
                          const TProgress &Progress)
{
    const TModule commented = FindModule(CommentedModule);
    if (!commented.Found)
        return false;
    // Used only when the set has to be registered; an existing diary is rewritten where it is.
    const QString folder = WithSlash(Folder.isEmpty() ? KyvTypes::UDPath : Folder);
    TModule diary = FindModule(Name);
    // Only a diary is ever written over: another set of that name keeps its notes.
    if (diary.Found && diary.Code != mcQuietTimeDiary) {
        Msgs::ErrMsgRtn(Msgs::ErrorDuplicateNoteName, Name);
        return false;
    }
    if (!diary.Found) {
        if (!CreateNoteSetControl(folder, Name))
            return false;
        // Looked up again for the note pointer that the registration assigned, which all the
        // writes below need.
        diary = FindModule(Name);
        if (!diary.Found) {
            IOLib::SignalContinue(QStringLiteral("QuietTimeDiary.CreateQuietTimeDiary Not found <") + Name +
                                  QLatin1Char('>'));
            return false;
        }
    }

    const QList<int> starts = FindVerseComments(commented.NoteType, commented.NotePtr);
    const QString moduleName = Sections().First(qsModuleToCommentOn);
    Strtstat::ProgressFormBegin(cpProgramWorking, Name);
    QElapsedTimer shown;
    shown.start();
    bool ok = true;
    bool cancelled = false;
    // The closing mark is not a reading, so the count is one less than the list.
    const int highest = int(starts.size()) - 1;
    for (int i = 0; i < highest && !cancelled; ++i) {
        // Progress is shown at the first reading and then at most once a second.
        if (i == 0 || shown.elapsed() >= 1000) {
            const QString status = QString::number(i) + u'/' + QString::number(highest);
            Strtstat::ProgressFormStatus(status);
            // Without a callback the work cannot be cancelled. After a cancel the current reading
            // is still written before the loop ends, and the readings already written stay.
            cancelled = Progress && !Progress(status);
            shown.restart();
        }
        const int start = starts[i];
        // With starts 1, 6 and 31103 the first reading covers verses 1 to 5 and the second 6 to
        // 31102. Each reading is stored at the note number of its first verse.
        const int end = starts[i + 1] - 1;
        const QString startRef = DLLCalls::VrsToRef(NTS, diary.NotePtr, start, fmXref);
        const QString endRef = DLLCalls::VrsToRef(NTS, diary.NotePtr, end, fmXref);
        ok = WriteNote(diary.NotePtr, start, ReadingLines(CreateNoteRange(startRef, endRef), moduleName, startRef)) &&
             ok;
    }
    if (!cancelled)
        ok = CreateSpecialItems(diary.NotePtr) && ok;
    Strtstat::ProgressFormEnd(cpProgramWorking);
    // Runs after a cancel or a failed write as well, and a failed flush makes the result false.
    ok = DLLNotes::NoteTextFlushNoteBufferAndReset() && ok;
    return ok && !cancelled;
}

QString FindDevotionalDate(const QString &Devotional, const QDate &Today)
{
    const QString none = QStringLiteral("NoteNmbr=1");
    TNoteType noteType;
    TNotePtr notePtr;
    int index;
    {
        // The entry lives only in this block, so it is released before the index note is read.
        const BibleFil::TModuleLookup entry(Devotional, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return none;
        noteType = entry->GetModuleNoteType();
        notePtr = entry->GetModuleNotePtr();
        index = entry->GetModuleIndex();
    }
    TStringList lines;
    if (!DLLNotes::NoteRead(noteType, notePtr, index, lines))
        return none;
    // "mm/dd" with "/" whatever the date separator.
    const QString today = Today.toString(QStringLiteral("MM")) + u'/' + Today.toString(QStringLiteral("dd"));
    // The first line that holds the date anywhere wins.
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i].contains(today)) {
            const QString token = FirstToken(lines[i]);
            // The number is the last five characters of the line's first word: on March 15 a line
            // "#00123 03/15" gives "NoteNmbr=00123". A shorter word is taken whole.
            return token.isEmpty() ? none : QStringLiteral("NoteNmbr=") + token.right(5);
        }
    return none;
}

bool CreateQuietTimeDiaryDesktop(const QString &, const QString &Name, const QDate &Today)
{
    TStringList file;
    if (!StrngLst::LoadFromFile(file, KyvTypes::HDPath + QStringLiteral("QuietTimeDesktop.idt")))
        return false;
    QStringList lines = file.ToQStringList();
    Hooks().DeleteObsoleteItems(lines);
    const QString day = FindDevotionalDate(Sections().First(qsDevotional), Today);
    TStringList desktop;
    for (QString line : std::as_const(lines)) {
        line.replace(QStringLiteral("$1"), Name);
        line.replace(QStringLiteral("$2"), day);
        desktop.Add(line);
    }
    const QString path = Services::Shell.GetDeskTopPathAndFileName(Name);
    if (path.isEmpty() || !StrngLst::SaveToFile(desktop, path, true))
        return false;
    TStringList daily;
    daily.Add(Name);
    daily.Add(Today.toString(QStringLiteral("yyyy")) + u'/' + Today.toString(QStringLiteral("MM")) + u'/' +
              Today.toString(QStringLiteral("dd")));
    // Written last, so that the daily file never names a desktop that could not be saved. It holds
    // two lines, the desktop's name and the day as yyyy/MM/dd.
    return StrngLst::SaveToFile(daily, WithSlash(Hooks().GetDeskTopPath()) + QStringLiteral("Daily.DTP"), true);
}

// Closes the dialog only when both the diary and its desktop were made; a diary built without a
// desktop leaves it open, as does each refusal.
TOkResult CmdOK(QString &NameText, bool BuildDesktop)
{
    QString text = NameText.trimmed();
    text.replace(u' ', u'_');
    text.replace(u'\'', QChar(0x2019));
    text.replace(u'"', QChar(0x201D));
    text = WinSys::CreateValidFileName(text);
    // Given back before the checks, so the box shows the cleaned name even when it is then
    // refused.
    NameText = text;

    const QString token = FirstToken(text);
    QString folder = WinSys::ExtractFilePath(token);
    if (folder.isEmpty()) {
        // A name typed without a path goes to the user data folder; a typed folder that does not
        // exist is created.
        folder = KyvTypes::UDPath;
    } else if (!QFileInfo(folder).isDir() && !IOLib::MakeDir(folder)) {
        ShowError(Sections().First(qsErrorPathNotExist) + QStringLiteral(" <") + folder + QLatin1Char('>'));
        return okStay;
    }
    KeyRtns::KeyPush(text, ksQuietTimeDiary);
    const QString name = WinSys::ExtractFileName(token);
    if (name.isEmpty()) {
        ShowError(Sections().First(qsErrorInvalidFileName) + QStringLiteral("<>"));
        return okStay;
    }
    const TModule existing = FindModule(name);
    if (existing.Found) {
        // Refused before the question below, so the user is asked about overwriting only for a
        // real diary. CreateQuietTimeDiary tests this again for its other callers.
        if (existing.Code != mcQuietTimeDiary) {
            Msgs::ErrMsgRtn(Msgs::ErrorDuplicateNoteName, name);
            return okStay;
        }
        if (!Msgs::MessageBox(Sections().First(qsErrorQuietTimeDiaryNameExists) + QStringLiteral(" <") + name +
                                  QLatin1Char('>'),
                              MDialog::mtConfirmation, {MDialog::mbYes, MDialog::mbNo}, Sections().First(qsForm)))
            return okStay;
    }
    const QString commented = Sections().First(qsModuleToCommentOn);
    // The readings come from the commentary the language file names: without
    // it there is nothing to build, and the user is told which one it is.
    if (!FindModule(commented).Found) {
        ShowError(QStringLiteral("The commentary the diary's readings come from is not installed <") + commented +
                  QLatin1Char('>'));
        return okStay;
    }
    if (!CreateQuietTimeDiary(commented, folder, name))
        return okStay;
    if (BuildDesktop && CreateQuietTimeDiaryDesktop(commented, name))
        return okClose;
    return okStay;
}

QStringList DiaryTitles()
{
    QStringList titles;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return titles;
    // The walk starts from -1, and each call moves the handle on to the next module.
    TModuleHandle handle = -1;
    while (catalogue->GetNextModuleHandle(handle)) {
        // The header, type, code and title calls below read the module selected here.
        catalogue->SetModuleHandle(handle);
        if (catalogue->ValidHeader() && catalogue->GetModuleNoteType() == NTS &&
            catalogue->GetModuleCode() == mcQuietTimeDiary)
            titles.append(catalogue->GetModuleTitle());
    }
    catalogue->EndAccess();
    return titles;
}

} // namespace QuietTimeDiary
