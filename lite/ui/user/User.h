#pragma once
// The user's settings: view options, colours, fonts, default and selected
// modules, the main window's tabs, the back history, the current passage and
// Strong's number, the recent inputs of the passage picker and the search
// dialog, and a remembered entry per catalogue module. A bookmark is a named
// snapshot of them: "<name>.Usr" in the catalogue's Bookmarks folder, 51
// lines of key and value ("09NormalFontSize=24").
//
// Reading is forgiving: a value that does not read takes its line's default,
// lines past the 51st are ignored, and a history that does not read becomes
// the default history. Each is logged with the file and line; the file is
// never deleted for it. Files are written by the reader's one save routine
// (Windows-1252 when every character fits, else UTF-8 with its mark), so
// Greek or Hebrew text survives a save.
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

class QWidget;
class TTabControl;

struct TModuleStatusInfo {
    QString ModuleAbr;
    int ModuleNoteNmbr = -1;
    QString ModulePosition;
};

class TUser {
public:
    static constexpr int LineCount = 51;
    static constexpr int StackSize = 7;
    enum TLine {
        uDefaultCommentary = 1, uDefaultVersion = 2, uViewAlternateReadings = 3, uViewFootnotes = 4,
        uViewStrongsNumbers = 5, uNormalTextColour = 6, uHighlightTextColour = 7, uBackgroundColour = 8,
        uNormalFontSize = 9, uFontFamily = 10, uFixedFontFamily = 11, uSelectedModules = 12,
        uWindowTabSettings = 13, uBaseWindow = 14, uTabHistory = 15, uStartVersesOnNewLine = 16,
        uBoldScreenText = 17, uWindowStateMaximized = 18, uScreenSize = 19, uInputPassages = 20,
        uPassageModuleAbr = 21, uCommentaryModuleAbr = 22, uPhraseSearch = 30, uLowerVerseRange = 31,
        uUpperVerseRange = 32, uSearchModuleAbr = 33, uSearchRanges = 34, uSearchTexts = 35,
        uCurrentSearchText = 36, uCurrentPassage = 40, uDefaultGreekLexicon = 41, uDefaultHebrewLexicon = 42,
        uCurrentStrongsNumber = 43, uModuleCount = 45, uModuleStatusInfo = 46, uLastItem = 50
    };

    TUser();
    TUser(const TUser &) = delete;
    TUser &operator=(const TUser &) = delete;

    // The key of line Index as the file writes it ("09NormalFontSize=").
    static QString Key(int index);

    // Reads bookmark Name. A file that is not a bookmark (a line without its
    // key) gives a new user's settings, one message naming the file and the
    // line, and a copy of it beside it ("<file>.damaged"); the close then
    // writes good settings under its name. False for a damaged file.
    bool LoadUserSettings(const QString &name);
    // Saves under the current bookmark (the default one when none is set)
    // when something changed or its file is gone, so that the next start
    // finds the place the reader closed at.
    void SaveUserSettings();
    void SaveUserSettings(const QString &name);
    void DeleteAllBookmarks();

    void Assign(int index, bool value);
    void Assign(int index, float value);
    void Assign(int index, int value);
    void Assign(int index, const QString &value);
    bool AssignToBool(int index, bool defaultValue) const;
    int AssignToInt(int index, int defaultValue) const;
    float AssignToFloat(int index, float defaultValue) const;
    // A colour name the reader does not know gives Default (reported).
    QRgb AssignToColour(int index, QRgb defaultValue) const;
    QString AssignToString(int index) const;
    void Clear();
    void HeadersAdd();
    void HeadersDelete();

    void SetDefaultVersion(const QString &abr);
    void SetDefaultCommentary(const QString &abr);
    void SetDefaultGreekLexicon(const QString &abr);
    void SetDefaultHebrewLexicon(const QString &abr);
    void SetFontFamily(const QString &family);
    void SetFixedFontFamily(const QString &family);
    void SetNormalFontSize(float size);
    void SetBackgroundColour(QRgb colour);
    void SetHighlightTextColour(QRgb colour);
    void SetNormalTextColour(QRgb colour);
    void SetViewAlternateReadings(bool flag);
    void SetViewFootnotes(bool flag);
    void SetViewStrongsNumbers(bool flag);
    bool GetViewAlternateReadings() const { return AssignToBool(uViewAlternateReadings, false); }
    bool GetViewFootnotes() const { return AssignToBool(uViewFootnotes, false); }
    bool GetViewStrongsNumbers() const { return AssignToBool(uViewStrongsNumbers, false); }
    void SetStartVersesOnNewLine(bool flag);
    void SetBoldScreenText(bool flag);
    void SetWindowStateMaximized(bool flag);
    // Ignored unless 1 <= Verse <= 31102.
    void SetCurrentPassage(int verse);
    void SetCurrentStrongsNumber(int number);
    void SetModuleCount(int count);
    QString GetCurrentSearchText() const { return AssignToString(uCurrentSearchText); }
    void SetCurrentSearchText(const QString &text) { Assign(uCurrentSearchText, text); }
    QString GetTabHistory() const { return AssignToString(uTabHistory); }
    void SetTabHistory(const QString &text) { Assign(uTabHistory, text); }
    void SetSelectedModules(const QStringList &modules);
    // An empty line gives the main window's present size; false when a value is not a number.
    bool GetScreenSize(int &width, int &height) const;
    void SetScreenSize(int width, int height);

    int ModuleNoteNmbr(int index) const;
    void SetModuleStatus(int index, int noteNmbr, const QString &position);
    void SetModuleStatusInfoDefaults();
    bool VerifyModuleConfiguration() const;
    void LoadModuleStatusInfo();
    void SaveModuleStatusInfo();

    void LoadSelectedUserModules();
    bool IsModuleSelected(const QString &abr) const;

    void LoadWindowTabSettings(TTabControl *tabs);
    void SaveWindowTabSettings(TTabControl *tabs);

    static void AddToStack(const QString &text, QStringList &list);
    static QString StackSave(const QStringList &list);
    void StackLoad(QStringList &list, int index) const;
    static void LoadItems(QStringList &items, const QStringList &list);

    void FormMainLoad(bool &viewStrongs, bool &viewFootnotes, bool &viewAlternateReadings);
    void FormPassageDefaults();
    void FormPassageLoad(QStringList &items, QString &moduleAbr, int noteType);
    void FormPassageSave(const QString &passage, const QString &moduleAbr, int noteType);
    void FormSearchDefaults();
    void FormSearchLoad(bool &phrase, int &lowerRange, int &upperRange, QStringList &rangeItems,
                        QStringList &textItems, QString &moduleAbr) const;
    void FormSearchSave(bool phrase, int lowerRange, int upperRange, const QString &rangeText,
                        const QString &searchText, const QString &moduleAbr);
    // The search the search page was painted from (mode, range, module,
    // text): a search that finds nothing puts it back, so that the page and
    // the next start show what was found, while the typed text stays in the
    // dialog's history.
    struct TShownSearch {
        bool phrase = false;
        int lowerRange = 1, upperRange = 31102;
        QString moduleAbr, text;
    };
    TShownSearch ShownSearch() const;
    void RestoreShownSearch(const TShownSearch &shown);

    void SetSystemDefaults();
    void SetUserDefaults();

    QStringList UserSettings;
    QString CurrentBookmarkName;
    QString CurrentBookmarkNamePath;
    QRgb FBackgroundColour = 0;
    QRgb FHighlightTextColour = 0;
    QRgb FNormalTextColour = 0;
    float FLargeFontSize = 0;
    float FNormalFontSize = 0;
    float FSmallFontSize = 0;
    QString FFontFamily;
    QString FFixedFontFamily;
    QStringList FSelectedModules;
    QString FDefaultVersion;
    QString FDefaultCommentary;
    QString FDefaultGreekLexicon;
    QString FDefaultHebrewLexicon;
    int FModuleCount = 0;
    int FCurrentPassage = 1;
    int FCurrentStrongsNumber = 0;
    bool FStartVersesOnNewLine = true;
    bool FBoldScreenText = false;
    bool FWindowStateMaximized = false;
    QStringList InputPassages;
    QStringList SearchRanges;
    QStringList SearchTexts;
    bool ChangeFlg = false;
    QList<TModuleStatusInfo> ModuleStatusInfo;

private:
    // A value of line Index that did not read: logged with the file and line.
    void ReportLine(int index, const QString &what) const;
    static int FirstLineWithoutItsKey(const QStringList &lines);
    void SetDefaultsForDamagedFile(int line);
    QString DefaultModule(const QString &abr, const QList<int> &codes) const;
    QStringList DefaultSelection() const;
};

namespace User {

constexpr QRgb DefaultBackgroundColour = 0xFFFFFFE0; // Lightyellow
// The text sizes the preferences offer; a stored size outside them is brought
// into them.
constexpr int SmallestFontSize = 10;
constexpr int LargestFontSize = 80;
constexpr float DefaultFontSize = 24.0f;
// The smallest window the reader opens.
constexpr int SmallestWindowSide = 300;
constexpr QRgb DefaultHighlightTextColour = 0xFF008000; // Green
constexpr QRgb DefaultNormalTextColour = 0xFF000000; // Black

// The run's one settings object: made by the main window's creation (Create),
// freed at its close (Free). Settings() makes one with the defaults when
// none was made, so the painters always have settings to read.
void Create();
void Free();
TUser &Settings();
bool Exists();

float FormUsableHeight(const QWidget *form);
float FormUsableWidth(const QWidget *form);

} // namespace User
