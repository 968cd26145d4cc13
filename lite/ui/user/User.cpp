/*
 * Keeps one user's settings as 51 lines of text, the form they have in a bookmark file, next to
 * typed members for the values the program reads often. The setters are the way in: most write the
 * line through Assign, which marks the settings as changed, and many also pass the value on to the
 * global data or the screen settings. Loading fills the lines from the file, strips their keys and
 * sends the values through the setters, which replace what no longer fits. Saving gathers the
 * window's state, puts the keys back for the time of the write and takes them off again. The
 * functions in namespace User own the one shared object.
 */
#include "lite/ui/user/User.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/SysMessages.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/ui/main/FM.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/main/TabControl.h"
#include "lite/ui/text/ScreenSettings.h"
#include "lite/ui/user/Form_BookMark.h"
#include "lite/ui/user/History.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Values of ModuleCode in the catalogue, which DefaultModule searches for when a wanted module is
// gone. A default commentary may have either of the last two.
constexpr int kCodeBible = 0, kCodeGreek = 2, kCodeHebrew = 3, kCodeNotes = 6, kCodeXrefs = 7;

// The place in this table is the index of the line, so an entry can't be moved without making
// existing bookmark files unreadable. A key of three characters, such as "23=", marks a reserved
// line, and FirstLineWithoutItsKey tells reserved lines by that length. The "=" in the first key
// is how HeadersAdd and HeadersDelete see whether the lines carry keys.
const char *const kKeys[TUser::LineCount] = {
    "00=", "01DefaultCommentary=", "02DefaultVersion=", "03ViewAlternateReadings=", "04ViewFootnotes=",
    "05ViewStrongsNumbers=", "06NormalTextColour=", "07HighlightTextColour=", "08BackgroundColour=",
    "09NormalFontSize=", "10FontFamily=", "11FixedFontFamily=", "12SelectedModules=", "13WindowTabSettings=",
    "14BaseWindow=", "15TabHistory=", "16StartVersesOnNewLine=", "17BoldScreenText=", "18WindowStateMaximized=",
    "19ScreenSize=", "20InputPassages=", "21PassageModuleAbr=", "22CommentaryModuleAbr=", "23=", "24=", "25=",
    "26=", "27=", "28=", "29=", "30PhraseSearch=", "31LowerVerseRange=", "32UpperVerseRange=",
    "33SearchModuleAbr=", "34SearchRanges=", "35SearchTexts=", "36CurrentSearchText=", "37=", "38=", "39=",
    "40CurrentPassage=", "41DefaultGreekLexicon=", "42DefaultHebrewLexicon=", "43CurrentStrongsNumber=", "44=",
    "45ModuleCount=", "46ModuleStatusInfo=", "47=", "48=", "49=", "50LastItem="};

// May be null, so callers test it before they use it; CatalogueCount gives 0 in that case.
DbConfiguration::TDBConfiguration *Catalogue() { return DbConfiguration::Current(); }

int CatalogueCount() { return Catalogue() ? Catalogue()->GetModuleCount() : 0; }

// Reads the whole text as one number: " 12 " gives 12, while "12x" and an empty text fail. On
// failure value keeps what the caller put there, which GetScreenSize and AssignToInt count on.
bool StrictInt(const QString &text, int &value)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (ok)
        value = n;
    return ok;
}

// The text engine reads fonts, colours and the two layout switches from the screen settings.
template <typename Change>
void Publish(Change change)
{
    // Works on a copy of the present settings, so that one changed field doesn't reset the others
    // when the copy is set.
    ScreenSettings::TScreenSettings settings = ScreenSettings::Get();
    change(settings);
    ScreenSettings::Set(settings);
}

// Holds nothing until Create runs, and nothing again after Free.
std::unique_ptr<TUser> &Instance()
{
    static std::unique_ptr<TUser> user;
    return user;
}

} // namespace

// The empty lines come first because Assign writes to UserSettings by index. The three recent
// lists get their fixed length here; AddToStack and StackLoad never change it. System defaults
// precede user defaults, which copy the default version and commentary into the dialog lines.
// ChangeFlg is cleared last, since the setters above have set it.
TUser::TUser()
{
    Global::TRoutine trace("User.AfterConstruction");
    for (int i = 0; i < LineCount; ++i)
        UserSettings << QString();
    InputPassages = SearchRanges = SearchTexts = QStringList(StackSize);
    SetSystemDefaults();
    SetUserDefaults();
    CurrentBookmarkName.clear();
    CurrentBookmarkNamePath.clear();
    ChangeFlg = false;
}

// An index outside the table gives an empty key rather than a fault; ReportLine is called with
// LineCount itself when a file has too many lines.
QString TUser::Key(int index) { return index >= 0 && index < LineCount ? QLatin1String(kKeys[index]) : QString(); }

void TUser::ReportLine(int index, const QString &what) const
{
    Debug::AppendLogLine(QStringLiteral("User.LoadUserSettings: ") + CurrentBookmarkNamePath + QStringLiteral(" line ") +
                             QString::number(index + 1) + QStringLiteral(" (") + Key(index) +
                             QStringLiteral("): ") + what,
                         true);
}

// ---- Setting-line primitives ----

void TUser::Assign(int index, bool value) { Assign(index, Common::BoolToStr(value)); }
void TUser::Assign(int index, float value) { Assign(index, QString::number(double(value))); }
void TUser::Assign(int index, int value) { Assign(index, QString::number(value)); }

// The other overloads end here. Each accepted call marks the settings as changed, even when the
// value is the same as before, so code that must leave them unchanged clears ChangeFlg afterwards.
// The trim also takes off the last space that StackSave leaves.
void TUser::Assign(int index, const QString &value)
{
    if (index < 0 || index >= LineCount)
        return;
    UserSettings[index] = value.trimmed();
    ChangeFlg = true;
}

// Only the exact texts "T" and "F" count. An empty line, as in a file that ends early, gives the
// default.
bool TUser::AssignToBool(int index, bool defaultValue) const
{
    const QString &s = UserSettings.at(index);
    if (s == QLatin1String("T"))
        return true;
    if (s == QLatin1String("F"))
        return false;
    return defaultValue;
}

int TUser::AssignToInt(int index, int defaultValue) const
{
    int value = defaultValue;
    return StrictInt(UserSettings.at(index), value) ? value : defaultValue;
}

// toFloat accepts "nan" and "inf" as numbers, hence the second test. A NaN would otherwise pass
// the size checks in LoadUserSettings, because every comparison with it is false.
float TUser::AssignToFloat(int index, float defaultValue) const
{
    bool ok = false;
    const float value = UserSettings.at(index).trimmed().toFloat(&ok);
    return ok && std::isfinite(value) ? value : defaultValue;
}

// Colours are stored by name, as the colour setters write them. Another text is reported and
// replaced, and the load goes on.
QRgb TUser::AssignToColour(int index, QRgb defaultValue) const
{
    const QString &name = UserSettings.at(index);
    if (FM::IsColourName(name))
        return FM::GetColourValue(name);
    ReportLine(index, QStringLiteral("not a colour name; the default colour is used"));
    return defaultValue;
}
QString TUser::AssignToString(int index) const { return UserSettings.at(index); }

void TUser::Clear()
{
    for (QString &line : UserSettings)
        line.clear();
}

void TUser::HeadersAdd()
{
    if (UserSettings.at(0).contains(u'='))
        return;
    for (int i = 0; i < LineCount; ++i)
        UserSettings[i] = Key(i) + UserSettings.at(i);
}

void TUser::HeadersDelete()
{
    if (!UserSettings.at(0).contains(u'='))
        return;
    for (QString &line : UserSettings) {
        // Cuts at the first "=" only, so a value may hold that sign itself:
        // "36CurrentSearchText=a=b" becomes "a=b".
        const qsizetype p = line.indexOf(u'=');
        if (p >= 0)
            line.remove(0, p + 1);
    }
}

// ---- Typed setters ----

QString TUser::DefaultModule(const QString &abr, const QList<int> &codes) const
{
    // Without a catalogue there is nothing to check against, and the name is kept as given. A name
    // the catalogue knows is kept too; codes matter only for the substitute, which is the first
    // module in catalogue order with one of them.
    auto *catalogue = Catalogue();
    if (!catalogue || catalogue->FindModuleAbr(abr))
        return abr;
    // A library without a lexicon or a commentary is no fault: the default stays empty, unreported.
    for (int i = 0; i < catalogue->GetModuleCount(); ++i)
        if (codes.contains(catalogue->Configuration.at(i).ModuleCode))
            return catalogue->ModulesExternal.value(i);
    return QString();
}

// The member, the line and the global data all get the name DefaultModule settled on, which may
// differ from the argument. Code that needs the name in use must read it back, not reuse what it
// passed in.
void TUser::SetDefaultVersion(const QString &abr)
{
    FDefaultVersion = DefaultModule(abr, {kCodeBible});
    Assign(uDefaultVersion, FDefaultVersion);
    DBGlobal::SetDefaultVersion(FDefaultVersion);
}

void TUser::SetDefaultCommentary(const QString &abr)
{
    // Either kind of note module will do as a substitute, and the first of them in the catalogue
    // wins.
    FDefaultCommentary = DefaultModule(abr, {kCodeNotes, kCodeXrefs});
    Assign(uDefaultCommentary, FDefaultCommentary);
    DBGlobal::GlobalData().DefaultCommentary = FDefaultCommentary;
}

void TUser::SetDefaultGreekLexicon(const QString &abr)
{
    FDefaultGreekLexicon = DefaultModule(abr, {kCodeGreek});
    Assign(uDefaultGreekLexicon, FDefaultGreekLexicon);
    DBGlobal::GlobalData().DefaultGreekLexicon = FDefaultGreekLexicon;
}

void TUser::SetDefaultHebrewLexicon(const QString &abr)
{
    FDefaultHebrewLexicon = DefaultModule(abr, {kCodeHebrew});
    Assign(uDefaultHebrewLexicon, FDefaultHebrewLexicon);
    DBGlobal::GlobalData().DefaultHebrewLexicon = FDefaultHebrewLexicon;
}

void TUser::SetFontFamily(const QString &family)
{
    // The member, the line, the global data and the screen settings must agree, so a font family
    // is changed through this setter and not in one place alone.
    FFontFamily = family;
    Assign(uFontFamily, family);
    DBGlobal::GlobalData().FontFamily = family;
    Publish([&](ScreenSettings::TScreenSettings &s) { s.FontFamily = family; });
}

void TUser::SetFixedFontFamily(const QString &family)
{
    FFixedFontFamily = family;
    Assign(uFixedFontFamily, family);
    DBGlobal::GlobalData().FixedFontFamily = family;
    Publish([&](ScreenSettings::TScreenSettings &s) { s.FixedFontFamily = family; });
}

void TUser::SetNormalFontSize(float size)
{
    // Halves go to the even neighbour (22.5 gives 22, 23.5 gives 24).
    FNormalFontSize = float(std::nearbyint(double(size)));
    // Both sizes follow from the rounded size, not the argument: 24 gives about 27.6 for large and
    // 18 for small.
    FLargeFontSize = 1.15f * FNormalFontSize;
    FSmallFontSize = 0.75f * FNormalFontSize;
    Assign(uNormalFontSize, FNormalFontSize);
    Publish([&](ScreenSettings::TScreenSettings &s) { ScreenSettings::SetNormalFontSize(s, FNormalFontSize); });
}

void TUser::SetBackgroundColour(QRgb colour)
{
    FBackgroundColour = colour;
    // The line holds the colour's name, which AssignToColour turns back into a value at the next
    // load.
    Assign(uBackgroundColour, FM::GetColourName(colour));
    Publish([&](ScreenSettings::TScreenSettings &s) { s.BackgroundColour = colour; });
}

void TUser::SetHighlightTextColour(QRgb colour)
{
    FHighlightTextColour = colour;
    Assign(uHighlightTextColour, FM::GetColourName(colour));
    Publish([&](ScreenSettings::TScreenSettings &s) { s.HighlightTextColour = colour; });
}

void TUser::SetNormalTextColour(QRgb colour)
{
    FNormalTextColour = colour;
    Assign(uNormalTextColour, FM::GetColourName(colour));
    Publish([&](ScreenSettings::TScreenSettings &s) { s.NormalTextColour = colour; });
}

void TUser::SetViewAlternateReadings(bool flag)
{
    Assign(uViewAlternateReadings, flag);
    DBGlobal::GlobalData().ViewAlternateReadings = GetViewAlternateReadings();
}

void TUser::SetViewFootnotes(bool flag)
{
    Assign(uViewFootnotes, flag);
    DBGlobal::GlobalData().ViewFootnotes = GetViewFootnotes();
}

void TUser::SetViewStrongsNumbers(bool flag)
{
    Assign(uViewStrongsNumbers, flag);
    DBGlobal::GlobalData().ViewStrongsNumbers = GetViewStrongsNumbers();
}

void TUser::SetStartVersesOnNewLine(bool flag)
{
    FStartVersesOnNewLine = flag;
    Assign(uStartVersesOnNewLine, flag);
    Publish([&](ScreenSettings::TScreenSettings &s) { s.StartVersesOnNewLine = flag; });
}

void TUser::SetBoldScreenText(bool flag)
{
    FBoldScreenText = flag;
    Assign(uBoldScreenText, flag);
    Publish([&](ScreenSettings::TScreenSettings &s) { s.BoldScreenText = flag; });
}

void TUser::SetWindowStateMaximized(bool flag)
{
    FWindowStateMaximized = flag;
    Assign(uWindowStateMaximized, flag);
}

void TUser::SetCurrentPassage(int verse)
{
    // A verse out of range is ignored without a report, and the member and the line keep the
    // former one. A bad number in a bookmark file thus leaves the present passage standing.
    if (!Common::IsInBounds(1, 31102, verse))
        return;
    FCurrentPassage = verse;
    Assign(uCurrentPassage, verse);
}

void TUser::SetCurrentStrongsNumber(int number)
{
    FCurrentStrongsNumber = number;
    Assign(uCurrentStrongsNumber, number);
}

void TUser::SetModuleCount(int count)
{
    FModuleCount = count;
    Assign(uModuleCount, count);
}

void TUser::SetSelectedModules(const QStringList &modules)
{
    // The sort is needed because IsModuleSelected searches the list by halves.
    FSelectedModules = modules;
    Common::StringDynArraySort(FSelectedModules);
    Assign(uSelectedModules, FSelectedModules.join(u' '));
}

// The present size of the window, or 0 by 0 when there is no window, is filled in before the line
// is looked at. An empty line is therefore a success with that size, and a line that isn't two
// numbers returns false but still leaves that size in the arguments.
bool TUser::GetScreenSize(int &width, int &height) const
{
    const QString line = UserSettings.at(uScreenSize);
    const QWidget *form = Form_Main::FormMain;
    width = form ? form->width() : 0;
    height = form ? form->height() : 0;
    if (line.trimmed().isEmpty())
        return true;
    int w = 0, h = 0;
    if (!StrictInt(Common::Token(line, 1), w) || !StrictInt(Common::Token(line, 2), h))
        return false;
    width = w;
    height = h;
    return true;
}

void TUser::SetScreenSize(int width, int height)
{
    Assign(uScreenSize, QString::number(width) + u' ' + QString::number(height));
}

// ---- Module status ----

int TUser::ModuleNoteNmbr(int index) const
{
    // An index outside the list gives -1, the same value a module has by default, so a caller
    // can't tell the two apart.
    return index >= 0 && index < ModuleStatusInfo.size() ? ModuleStatusInfo.at(index).ModuleNoteNmbr : -1;
}

void TUser::SetModuleStatus(int index, int noteNmbr, const QString &position)
{
    if (index < 0 || index >= ModuleStatusInfo.size())
        return;
    ModuleStatusInfo[index].ModuleNoteNmbr = noteNmbr;
    ModuleStatusInfo[index].ModulePosition = position;
}

// One entry for each catalogue module, in catalogue order, since entries are found by the module's
// index. The entries start with note -1 and an empty position. The count is stored with them so
// that a later load can see whether the catalogue has changed.
void TUser::SetModuleStatusInfoDefaults()
{
    const int count = CatalogueCount();
    SetModuleCount(count);
    ModuleStatusInfo.clear();
    for (int i = 0; i < count; ++i)
        ModuleStatusInfo.append({Catalogue()->ModulesExternal.value(i), -1, QString()});
}

// Compares names place by place, not as sets. Two modules that have changed places make the list
// invalid, because each index would then give the other module's note.
bool TUser::VerifyModuleConfiguration() const
{
    auto *catalogue = Catalogue();
    const int count = catalogue ? catalogue->GetModuleCount() : 0;
    if (ModuleStatusInfo.size() != count)
        return false;
    for (int i = 0; i < count; ++i)
        if (ModuleStatusInfo.at(i).ModuleAbr != catalogue->ModulesExternal.value(i))
            return false;
    return true;
}

// Needs FModuleCount to hold the count from the file. If it differs from the catalogue's, the
// stored text is dropped unread and every entry starts afresh.
void TUser::LoadModuleStatusInfo()
{
    QString text = UserSettings.at(uModuleStatusInfo);
    int n = FModuleCount;
    if (CatalogueCount() != n) {
        text.clear();
        n = CatalogueCount();
    }
    ModuleStatusInfo.resize(n);
    if (text.trimmed().isEmpty()) {
        SetModuleStatusInfoDefaults();
        return;
    }
    // Counts characters from 1, as TokenSubString does, while mid counts from 0. In "AB 12 *" the
    // first field starts at 1 with length 2, so mid(0, 2) gives "AB" and the next search begins at
    // 3.
    int position = 1;
    bool readable = true;
    for (int i = 0; i < n && readable; ++i) {
        QString fields[3];
        for (QString &field : fields) {
            int start = 0;
            // Each module has three fields: name, note number and position. Running out of fields
            // part way makes the whole text unreadable, not just the last entry.
            const int length = Common::TokenSubString(text, position, 1, start);
            if (length < 0 || start == 0) {
                readable = false;
                break;
            }
            field = text.mid(start - 1, length);
            position = start + length;
        }
        if (!readable)
            break;
        int note = -1;
        if (!StrictInt(fields[1], note)) {
            readable = false;
            break;
        }
        // "*" stands for an empty position. An empty field would vanish between the spaces and
        // shift every field after it.
        ModuleStatusInfo[i] = {fields[0], note, fields[2] == QLatin1String("*") ? QString() : fields[2]};
    }
    if (!readable)
        ReportLine(uModuleStatusInfo, QStringLiteral("not readable; every module's entry is reset"));
    // A text that reads well but names other modules than the catalogue is reset as well, this
    // time without a log line.
    if (!readable || !VerifyModuleConfiguration())
        SetModuleStatusInfoDefaults();
}

// Writes the three fields LoadModuleStatusInfo expects, with "*" in place of an empty position.
// The entries changed by SetModuleStatus reach the line only through this call.
void TUser::SaveModuleStatusInfo()
{
    QStringList entries;
    for (const TModuleStatusInfo &info : ModuleStatusInfo)
        entries << info.ModuleAbr + u' ' + QString::number(info.ModuleNoteNmbr) + u' ' +
                       (info.ModulePosition.isEmpty() ? QStringLiteral("*") : info.ModulePosition);
    Assign(uModuleStatusInfo, entries.join(u' '));
}

// ---- Selected modules ----

QStringList TUser::DefaultSelection() const
{
    // The default commentary joins the base modules, so that the commentary
    // window of a new user has its module.
    QStringList selected = DBGlobal::DefaultBaseModules();
    if (!FDefaultCommentary.isEmpty() && !selected.contains(FDefaultCommentary, Qt::CaseInsensitive))
        selected << FDefaultCommentary;
    return selected;
}

void TUser::LoadSelectedUserModules()
{
    FSelectedModules.clear();
    const QString line = UserSettings.at(uSelectedModules);
    // Tokens are numbered from 1 and the first empty one ends the list. A line with no names at
    // all gives the default selection, which is also written back to the line.
    for (int k = 1;; ++k) {
        const QString token = Common::Token(line, k);
        if (token.isEmpty())
            break;
        FSelectedModules << token;
    }
    if (FSelectedModules.isEmpty())
        SetSelectedModules(DefaultSelection());
    if (Catalogue())
        DbConfiguration::VerifyModulesInConfiguration(QStringLiteral("User.LoadUserSelectedModules"),
                                                      FSelectedModules);
}

bool TUser::IsModuleSelected(const QString &abr) const
{
    // An empty selection (the preferences can store one) holds nothing.
    if (FSelectedModules.isEmpty())
        return false;
    // The loop narrows the range until lo and hi are neighbours or the same, and both are compared
    // at the end. An equal entry moves hi onto it, so it is never lost. Of five entries with the
    // match at index 3: mid 2 moves lo to 2, mid 3 moves hi to 3, and the last comparison finds
    // it.
    int lo = 0, hi = int(FSelectedModules.size()) - 1;
    while (hi - lo >= 2) {
        const int mid = (lo + hi) / 2;
        if (Common::CompareModuleAbr(abr, FSelectedModules.at(mid)) > 0)
            lo = mid;
        else
            hi = mid;
    }
    return Common::CompareModuleAbr(abr, FSelectedModules.at(lo)) == 0 ||
           Common::CompareModuleAbr(abr, FSelectedModules.at(hi)) == 0;
}

// ---- Main-window tabs ----

void TUser::SaveWindowTabSettings(TTabControl *tabs)
{
    TFormMain *form = Form_Main::FormMain;
    if (!tabs || !form)
        return;
    // The place in the list is the window's id, so a window without a tab still needs an entry;
    // "*" holds its place.
    QStringList entries(9, QStringLiteral("*"));
    for (int i = 0; i < 9; ++i) {
        if (tabs->TabIndex() == i)
            Assign(uBaseWindow, i);
        if (TSubTab *tab = form->FindTabItem(TWindowId(i)))
            entries[i] = tab->text();
    }
    Assign(uWindowTabSettings, StackSave(entries));
}

void TUser::LoadWindowTabSettings(TTabControl *tabs)
{
    TFormMain *form = Form_Main::FormMain;
    if (!tabs || !form)
        return;
    QStringList entries(9);
    StackLoad(entries, uWindowTabSettings);
    for (int i = 0; i < entries.size(); ++i) {
        const QString &abr = entries.at(i);
        // Entries for windows without a tab, and modules that have left the catalogue, are passed
        // over, so those windows keep what they show.
        if (!abr.isEmpty() && abr != QLatin1String("*") && Catalogue() && Catalogue()->FindModuleAbr(abr))
            form->SelectWindowsTabForModule(TWindowId(i), abr, true);
    }
    tabs->setEnabled(false);
    // A missing, unreadable or out-of-range base window falls back to window 0.
    const int index = AssignToInt(uBaseWindow, 0);
    form->SelectMajorTab(TWindowId(Common::IsInBounds(0, 8, index) ? index : 0));
    tabs->setEnabled(true);
}

// ---- Most-recent lists ----

void TUser::AddToStack(const QString &text, QStringList &list)
{
    // Puts text at the front and keeps the length of the list. The entries before the first empty
    // or equal one move down by one, over that place: adding b to a, b, c gives b, a, c. With
    // neither found, the last entry drops out: adding d to a, b, c gives d, a, b. A list of length
    // 0 stays as it is.
    if (list.isEmpty())
        return;
    const int last = int(list.size()) - 1;
    int p = last;
    for (int i = 0; i <= last; ++i)
        if (list.at(i).isEmpty() || list.at(i) == text) {
            p = i;
            break;
        }
    for (int i = p; i >= 1; --i)
        list[i] = list.at(i - 1);
    list[0] = text;
}

// The quotes keep an entry with spaces in one piece and give an empty entry a place of its own, so
// that StackLoad can fetch entries by number.
QString TUser::StackSave(const QStringList &list)
{
    QString text;
    for (const QString &entry : list)
        text += u'"' + entry + QStringLiteral("\" ");
    return text;
}

// Fills the slots the list already has and adds none, so the caller must size the list first. Slot
// k takes token k + 1.
void TUser::StackLoad(QStringList &list, int index) const
{
    for (int k = 0; k < list.size(); ++k)
        list[k] = Common::Token(UserSettings.at(index), k + 1);
}

// Stops at the first empty slot, because the lists fill from the front and the rest are unused
// slots.
void TUser::LoadItems(QStringList &items, const QStringList &list)
{
    items.clear();
    for (const QString &entry : list) {
        if (entry.isEmpty())
            break;
        items << entry;
    }
}

// ---- Dialog helpers ----

void TUser::FormMainLoad(bool &viewStrongs, bool &viewFootnotes, bool &viewAlternateReadings)
{
    // Both names go through the setters again, so the main window gets modules that are in the
    // catalogue as it stands now.
    SetDefaultCommentary(UserSettings.at(uDefaultCommentary));
    SetDefaultVersion(UserSettings.at(uDefaultVersion));
    viewStrongs = AssignToBool(uViewStrongsNumbers, false);
    viewFootnotes = AssignToBool(uViewFootnotes, false);
    viewAlternateReadings = AssignToBool(uViewAlternateReadings, false);
}

void TUser::FormPassageDefaults()
{
    // Uses the default version and commentary, which must be set before this runs.
    Assign(uInputPassages, QString());
    Assign(uPassageModuleAbr, FDefaultVersion);
    Assign(uCommentaryModuleAbr, FDefaultCommentary);
}

void TUser::FormPassageLoad(QStringList &items, QString &moduleAbr, int noteType)
{
    LoadItems(items, InputPassages);
    const bool notes = noteType == DBVersionText::ntNTS;
    moduleAbr = UserSettings.at(notes ? uCommentaryModuleAbr : uPassageModuleAbr);
    // The stored module may have left the catalogue since it was saved. The substitute goes to the
    // caller alone; the line changes when the dialog is saved.
    moduleAbr = DefaultModule(moduleAbr, notes ? QList<int>{kCodeNotes, kCodeXrefs} : QList<int>{kCodeBible});
}

void TUser::FormPassageSave(const QString &passage, const QString &moduleAbr, int noteType)
{
    // The list changes first and the line is then rebuilt from it, since the file is written from
    // the lines and not from the lists.
    AddToStack(passage, InputPassages);
    Assign(uInputPassages, StackSave(InputPassages));
    Assign(noteType == DBVersionText::ntNTS ? uCommentaryModuleAbr : uPassageModuleAbr, moduleAbr);
}

void TUser::FormSearchDefaults()
{
    Assign(uPhraseSearch, true);
    Assign(uLowerVerseRange, 1);
    Assign(uUpperVerseRange, 31102);
    Assign(uSearchRanges, QString());
    Assign(uSearchTexts, QString());
    Assign(uSearchModuleAbr, FDefaultVersion);
}

void TUser::FormSearchLoad(bool &phrase, int &lowerRange, int &upperRange, QStringList &rangeItems,
                           QStringList &textItems, QString &moduleAbr) const
{
    phrase = AssignToBool(uPhraseSearch, false);
    lowerRange = AssignToInt(uLowerVerseRange, 1);
    upperRange = AssignToInt(uUpperVerseRange, 31102);
    // A range outside the Bible, or reversed (a bookmark written by hand or
    // damaged), is the whole Bible.
    if (lowerRange < 1 || upperRange > 31102 || lowerRange > upperRange) {
        lowerRange = 1;
        upperRange = 31102;
    }
    moduleAbr = UserSettings.at(uSearchModuleAbr);
    LoadItems(rangeItems, SearchRanges);
    LoadItems(textItems, SearchTexts);
}

void TUser::FormSearchSave(bool phrase, int lowerRange, int upperRange, const QString &rangeText,
                           const QString &searchText, const QString &moduleAbr)
{
    Assign(uPhraseSearch, phrase);
    Assign(uLowerVerseRange, lowerRange);
    Assign(uUpperVerseRange, upperRange);
    AddToStack(rangeText, SearchRanges);
    AddToStack(searchText, SearchTexts);
    Assign(uCurrentSearchText, searchText);
    Assign(uSearchRanges, StackSave(SearchRanges));
    Assign(uSearchTexts, StackSave(SearchTexts));
    Assign(uSearchModuleAbr, moduleAbr);
}

TUser::TShownSearch TUser::ShownSearch() const
{
    // The range is the one FormSearchLoad has checked, so a damaged range is captured as 1 to
    // 31102 and goes back in that form. The two recent lists are fetched because that method
    // returns them, and are then dropped.
    TShownSearch shown;
    QStringList ranges, texts;
    FormSearchLoad(shown.phrase, shown.lowerRange, shown.upperRange, ranges, texts, shown.moduleAbr);
    shown.text = GetCurrentSearchText();
    return shown;
}

// Puts back what ShownSearch took, without touching the recent lists, so a restore doesn't count
// as a new search.
void TUser::RestoreShownSearch(const TShownSearch &shown)
{
    Assign(uPhraseSearch, shown.phrase);
    Assign(uLowerVerseRange, shown.lowerRange);
    Assign(uUpperVerseRange, shown.upperRange);
    Assign(uSearchModuleAbr, shown.moduleAbr);
    Assign(uCurrentSearchText, shown.text);
}

// ---- Defaults ----

void TUser::SetSystemDefaults()
{
    // The commentary must be set before the selection, because DefaultSelection adds
    // FDefaultCommentary to the base modules.
    SetDefaultVersion(QStringLiteral("AV"));
    SetDefaultCommentary(QStringLiteral("TSK"));
    SetSelectedModules(DefaultSelection());
    SetViewStrongsNumbers(false);
    SetViewFootnotes(false);
    SetViewAlternateReadings(false);
    SetBackgroundColour(User::DefaultBackgroundColour);
    SetHighlightTextColour(User::DefaultHighlightTextColour);
    SetNormalTextColour(User::DefaultNormalTextColour);
    SetFontFamily(IOLib::SystemFontFamily());
    SetFixedFontFamily(IOLib::SystemFixedFontFamily());
    SetNormalFontSize(24.0f);
    SetModuleCount(CatalogueCount());
    SetStartVersesOnNewLine(true);
    SetBoldScreenText(false);
    SetWindowStateMaximized(false);
}

void TUser::SetUserDefaults()
{
    FormPassageDefaults();
    FormSearchDefaults();
    SetModuleStatusInfoDefaults();
    SetCurrentPassage(1);
}

// ---- Load and save ----

bool TUser::LoadUserSettings(const QString &name)
{
    Global::TRoutine trace("User.LoadUserSettings");
    bool result = true;
    // Name and path are set before anything is read, since ReportLine puts the path in its log
    // lines. When there is no such file, the present lines stay and go through the setters below,
    // and the load still counts as a success.
    CurrentBookmarkName = name;
    CurrentBookmarkNamePath = Form_BookMark::GetBookmarkPath(name);
    bool damaged = false;
    if (IOLib::FileExists(CurrentBookmarkNamePath)) {
        QStringList lines;
        IOLib::LoadFromFile(lines, CurrentBookmarkNamePath);
        // The check runs on the lines as read, before Clear, so that a file that is no bookmark
        // never reaches UserSettings.
        const int bad = FirstLineWithoutItsKey(lines);
        if (bad >= 0) {
            SetDefaultsForDamagedFile(bad);
            damaged = true;
            result = false;
        } else {
            // A file may have fewer lines than a full bookmark; clearing first keeps the previous
            // user's values out of the lines it lacks.
            Clear();
            if (lines.size() > LineCount)
                ReportLine(LineCount, QStringLiteral("the file has ") + QString::number(lines.size()) +
                                          QStringLiteral(" lines; those past line 51 are ignored"));
            for (int i = 0; i < LineCount && i < lines.size(); ++i)
                UserSettings[i] = lines.at(i);
        }
    }
    // From here on the lines are bare values, whichever form the file had. Everything below reads
    // them by index and would take a key for part of the value.
    HeadersDelete();
    StackLoad(InputPassages, uInputPassages);
    StackLoad(SearchRanges, uSearchRanges);
    StackLoad(SearchTexts, uSearchTexts);
    LoadSelectedUserModules();
    SetDefaultCommentary(UserSettings.at(uDefaultCommentary));
    SetDefaultVersion(UserSettings.at(uDefaultVersion));
    SetDefaultGreekLexicon(UserSettings.at(uDefaultGreekLexicon));
    SetDefaultHebrewLexicon(UserSettings.at(uDefaultHebrewLexicon));
    SetViewAlternateReadings(AssignToBool(uViewAlternateReadings, false));
    SetViewFootnotes(AssignToBool(uViewFootnotes, false));
    SetViewStrongsNumbers(AssignToBool(uViewStrongsNumbers, false));
    // For this switch and the next, a line that is neither "T" nor "F" keeps the present state
    // instead of switching it off.
    SetBoldScreenText(AssignToBool(uBoldScreenText, FBoldScreenText));
    SetStartVersesOnNewLine(AssignToBool(uStartVersesOnNewLine, FStartVersesOnNewLine));
    SetWindowStateMaximized(AssignToBool(uWindowStateMaximized, false));

    int width = 0, height = 0;
    if (!GetScreenSize(width, height)) {
        ReportLine(uScreenSize, QStringLiteral("not two numbers; the present size is kept"));
        // Emptying the line makes the test below treat the size as not stored, so the present size
        // isn't judged as one from the file.
        UserSettings[uScreenSize].clear();
        GetScreenSize(width, height);
    }
    if (TFormMain *form = Form_Main::FormMain) {
        QSize size(std::max(width, User::SmallestWindowSide), std::max(height, User::SmallestWindowSide));
        if (!UserSettings.at(uScreenSize).trimmed().isEmpty()) {
            // A stored size: a side of no size keeps the present size; the
            // window is no larger than the screen it opens on.
            if (width <= 0 || height <= 0) {
                ReportLine(uScreenSize, QStringLiteral("not a window size; the present size is kept"));
                size = form->size().expandedTo(QSize(User::SmallestWindowSide, User::SmallestWindowSide));
            }
            // A screen area smaller than the smallest window side is not used as a limit, since it
            // would undo the minimum applied above.
            if (const QScreen *screen = form->screen()) {
                const QSize available = screen->availableGeometry().size();
                if (available.width() >= User::SmallestWindowSide && available.height() >= User::SmallestWindowSide)
                    size = size.boundedTo(available);
            }
        }
        form->resize(size.width(), form->height());
        form->resize(form->width(), size.height());
    }

    SetBackgroundColour(AssignToColour(uBackgroundColour, User::DefaultBackgroundColour));
    SetHighlightTextColour(AssignToColour(uHighlightTextColour, User::DefaultHighlightTextColour));
    SetNormalTextColour(AssignToColour(uNormalTextColour, User::DefaultNormalTextColour));
    // Zero and negative sizes are no sizes and give the default, while a positive size out of
    // range moves to the nearer limit. The rounding comes later, in SetNormalFontSize.
    float fontSize = AssignToFloat(uNormalFontSize, User::DefaultFontSize);
    if (fontSize <= 0) {
        ReportLine(uNormalFontSize, QStringLiteral("not a text size; the default size is used"));
        fontSize = User::DefaultFontSize;
    } else if (fontSize < User::SmallestFontSize || fontSize > User::LargestFontSize) {
        ReportLine(uNormalFontSize, QStringLiteral("outside the sizes the preferences offer; the nearest is used"));
        fontSize = std::clamp(fontSize, float(User::SmallestFontSize), float(User::LargestFontSize));
    }
    SetNormalFontSize(fontSize);
    SetFontFamily(UserSettings.at(uFontFamily));
    SetFixedFontFamily(UserSettings.at(uFixedFontFamily));
    SetCurrentPassage(AssignToInt(uCurrentPassage, FCurrentPassage));
    SetCurrentStrongsNumber(AssignToInt(uCurrentStrongsNumber, FCurrentStrongsNumber));

    // The tabs are configured from the selection loaded above before the stored module of each
    // window is chosen in them.
    if (TFormMain *form = Form_Main::FormMain) {
        form->ConfigureTabs(FSelectedModules);
        LoadWindowTabSettings(form->WndBaseTabControl);
    }
    // Comes after SetDefaultVersion, because the default history begins at the default version.
    if (!History::FromString(UserSettings.at(uTabHistory))) {
        // The file stays: the history starts again from the default version.
        ReportLine(uTabHistory, QStringLiteral("history not readable; the default history is used"));
        result = false;
    }
    // The stored count must be in FModuleCount before LoadModuleStatusInfo compares it with the
    // catalogue's.
    SetModuleCount(AssignToInt(uModuleCount, FModuleCount));
    LoadModuleStatusInfo();
    // Settings read from a damaged file are written over it at the close.
    ChangeFlg = damaged;
    // False means a damaged file or an unreadable history. Other bad lines are logged and
    // replaced, and don't make the load fail.
    return result;
}

// The first line (from 0) of a bookmark file that is not a line of a
// bookmark; -1 when every line is. A file with keys has each line begin with
// its own; a file of bare values keeps the reserved lines (the first among
// them) empty. An empty file holds no bookmark.
int TUser::FirstLineWithoutItsKey(const QStringList &lines)
{
    if (lines.isEmpty())
        return 0;
    const bool keyed = lines.at(0).contains(u'=');
    for (int i = 0; i < LineCount && i < lines.size(); ++i) {
        const bool reserved = Key(i).size() == 3;
        if (keyed ? !lines.at(i).startsWith(Key(i)) : reserved && !lines.at(i).isEmpty())
            return i;
    }
    return -1;
}

// A file that is no bookmark: a new user's settings, with the file kept in
// a copy beside it for the user, and one message naming file and line.
void TUser::SetDefaultsForDamagedFile(int line)
{
    const QString copy = CurrentBookmarkNamePath + QStringLiteral(".damaged");
    // QFile::copy does not overwrite, so an earlier copy has to go first or the new one would
    // fail.
    QFile::remove(copy);
    const bool kept = QFile::copy(CurrentBookmarkNamePath, copy);
    const QString text = QStringLiteral("The bookmark file %1 cannot be read (line %2 is not a bookmark line). KYVLite "
                                        "starts with a new user's settings%3.")
                             .arg(QDir::toNativeSeparators(CurrentBookmarkNamePath))
                             .arg(line + 1)
                             .arg(kept ? QStringLiteral("; the file is kept as ") + QDir::toNativeSeparators(copy)
                                       : QString());
    ReportLine(line, QStringLiteral("not a bookmark line; a new user's settings are used"));
    SysMessages::ShowMessage(text, QStringLiteral("KYVLite"));
    // A new object is used for its lines alone; its constructor fills them with the defaults,
    // without keys. The members of this object follow when LoadUserSettings runs the lines through
    // the setters.
    const TUser fresh;
    UserSettings = fresh.UserSettings;
}

void TUser::SaveUserSettings()
{
    // The name is empty until a bookmark has been loaded, and the default bookmark is written
    // then. A missing file is written even when nothing has changed.
    const QString name = CurrentBookmarkName.isEmpty() ? QString::fromLatin1(Form_BookMark::DefaultBookmarkName)
                                                        : CurrentBookmarkName;
    if (ChangeFlg || !IOLib::FileExists(Form_BookMark::GetBookmarkPath(name)))
        SaveUserSettings(name);
}

void TUser::SaveUserSettings(const QString &name)
{
    Global::TRoutine trace("User.SaveUserSettings");
    // The present place joins the history for the time of the save. It is taken off at the end
    // only if this push succeeded; otherwise PopStack would remove an older place.
    const bool pushed = History::PushCurrentState(20);
    CurrentBookmarkNamePath = Form_BookMark::GetBookmarkPath(name);
    if (TFormMain *form = Form_Main::FormMain) {
        // The window's state, the tabs and the module entries are brought into the lines here,
        // before the write, as they aren't kept up to date in between.
        SetWindowStateMaximized(form->isMaximized());
        SetScreenSize(form->width(), form->height());
        SaveWindowTabSettings(form->WndBaseTabControl);
    }
    SaveModuleStatusInfo();
    // The keys belong in the file alone. They go on after the last Assign and come off straight
    // after the write, because an Assign in between would replace a line together with its key.
    HeadersAdd();
    IOLib::DirectoryCreateForFile(CurrentBookmarkNamePath);
    IOLib::SaveToFile(UserSettings, CurrentBookmarkNamePath);
    HeadersDelete();
    if (pushed)
        History::PopStack(11);
    // Cleared at the end, since the setters called for the save have set it.
    ChangeFlg = false;
}

void TUser::DeleteAllBookmarks()
{
    // The bookmark folder is known through the catalogue, so without one there is nothing to
    // delete.
    auto *catalogue = Catalogue();
    if (!catalogue)
        return;
    // Only the bookmarks: other files the user keeps in the folder stay. (The
    // folder listing's patterns match anything from a leading "*" on.)
    for (const QString &file : IOLib::DirectoryFilenames(catalogue->BookmarkPath, QStringLiteral("*.*")))
        if (file.endsWith(QLatin1String(".Usr"), Qt::CaseInsensitive))
            IOLib::FileDelete(file);
}

namespace User {

void Create()
{
    // The new object is complete before it replaces the old one. While the first one is being
    // built, Instance is still empty, so nothing its constructor calls may use Settings, which
    // would start building another.
    Instance() = std::make_unique<TUser>();
}

void Free() { Instance().reset(); }

// Makes the object at first use. The reference is valid until Free or the next Create, so it
// shouldn't be kept across either.
TUser &Settings()
{
    if (!Instance())
        Create();
    return *Instance();
}

// Tells whether the object is there without making it, which Settings can't do.
bool Exists() { return bool(Instance()); }

float FormUsableHeight(const QWidget *form)
{
    // Qt's sizes are client sizes already: nothing to take off for the frame.
    return float(form->height());
}

float FormUsableWidth(const QWidget *form) { return float(form->width()); }

} // namespace User
