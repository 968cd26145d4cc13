/*
 * Works out picture names and button sizes by plain rules on strings and numbers. A button number
 * becomes a letter and two digits, passes through the renaming tables, may gain "_" for a small
 * picture and loses it again with large icons. The size rules turn on whether the icon size is
 * exactly 32. The list of picture files is empty until InitialIcons has run.
 */
#include "shell/Icons.h"

#include "core/CommonScreen.h"
#include "core/KyvTypes.h"
#include "core/WinSysNames.h"
#include "platform/FindFiles.h"

#include <QDir>

namespace Icons {

QString GetIconPath() { return WinSys::MakePath(KyvTypes::HDPath + QStringLiteral("Icons")); }

namespace {
QStringList &IconFiles()
{
    static QStringList files;
    return files;
}
} // namespace

void InitialIcons()
{
    IconFiles() = Platform::EntryList(QDir(GetIconPath()),
                                      {QStringLiteral("*.Png"), QStringLiteral("*.Bmp"), QStringLiteral("*.Ico")},
                                      QDir::Files, QDir::Name | QDir::IgnoreCase);
}

const QStringList &IconFileNames() { return IconFiles(); }

// The first exact match is the answer and is not mapped a second time. Names in the second table
// lose their final "_", so "F14Off_" gives "F14Off".
QString MapToolBarName(const QString &Name)
{
    static const std::pair<const char *, const char *> Renames[] = {
        {"W01", "ArrowLt"}, {"W14", "ArrowLt"}, {"W07", "F7"}, {"B07", "F7"},  {"W09", "F5"},
        {"W10", "F8"},      {"B10", "F8"},      {"W11", "F12"}, {"W12", "F10"}, {"W15", "ArrowRt"}};
    for (const auto &[from, to] : Renames)
        if (Name == QLatin1String(from))
            return QString::fromLatin1(to);
    // The small function-key pictures are the large ones ("F13_" is a
    // picture of its own).
    static const char *const Underscored[] = {"F1_", "F2_", "F3_",  "F4_",  "F5_",  "F6_",  "F7_",   "F8_",
                                              "F9_", "F10_", "F11_", "F12_", "F14_", "F15_", "F14Off_"};
    for (const char *name : Underscored)
        if (Name == QLatin1String(name))
            return Name.chopped(1);
    return Name;
}

// Only the first "_" goes, wherever it stands; a name without one is unchanged.
QString ToolbarIconName(const QString &Name, bool LargeIcons)
{
    if (!LargeIcons)
        return Name;
    QString name = Name;
    const qsizetype at = name.indexOf(QLatin1Char('_'));
    if (at >= 0)
        name.remove(at, 1);
    return name;
}

bool IsLargeToolBarIcons(int IconSize) { return IconSize == 32; }

// Medium icons count as small here: 24 gives 16.
int DefaultSubIconSize(int IconSize) { return IsLargeToolBarIcons(IconSize) ? 32 : 16; }

// Sizes 16 and 24 give 20, size 32 gives 36.
int SubToolBarCmdButtonHeight(int IconSize)
{
    return (IsLargeToolBarIcons(IconSize) ? IconSize : DefaultSubIconSize(IconSize)) + 4;
}

// The limit is therefore 12 for small and medium icons and 28 for large ones.
int SubToolBarFontHeight(int H, int IconSize) { return qMin(H, SubToolBarCmdButtonHeight(IconSize) - 8); }

// Doubling comes before the limit: V = 10 gives 10 at size 16 and 20 at size 32, but V = 16 at
// size 32 gives 28, not 32.
int ScaleForToolBar(int V, int IconSize)
{
    return SubToolBarFontHeight(IsLargeToolBarIcons(IconSize) ? V * 2 : V, IconSize);
}

// The division is in whole numbers: 16 gives 21 and 24 gives 32.
int ToolBarIconSpacingWidth(int Size) { return Size == 32 ? 42 : Size * 4 / 3; }

bool IsLargeMonitor(int ScreenWidth, int ScalingFactor) { return ScreenWidth > 2024 || ScalingFactor > 100; }

bool IsLargeMonitor() { return IsLargeMonitor(Common::ScreenWidth(), KyvTypes::Opt.FScalingFactor); }

namespace {

// Mapping comes first because the tables hold the bare "W01" form. The "_" depends on the number,
// not on the mapped name: W14 becomes "ArrowLt", then "ArrowLt_", and with large icons "ArrowLt"
// again.
QString SubToolBarName(QChar Letter, int Number, std::initializer_list<int> Small, bool LargeIcons)
{
    QString name = MapToolBarName(Letter + QStringLiteral("%1").arg(Number, 2, 10, QLatin1Char('0')));
    if (std::find(Small.begin(), Small.end(), Number) != Small.end())
        name += QLatin1Char('_');
    return ToolbarIconName(name, LargeIcons);
}

} // namespace

QString ChildFormToolbarIconName(int Number, bool LargeIcons)
{
    return SubToolBarName(QLatin1Char('W'), Number, {1, 6, 8, 14, 15}, LargeIcons);
}

QString EditorToolBarIconName(int Number, bool LargeIcons)
{
    return SubToolBarName(QLatin1Char('B'), Number, {0, 1, 8, 9, 11, 15}, LargeIcons);
}

// NoteType counts only for ctNTS windows; the other kinds ignore it.
QString ChildFormIconName(int ChildType, int NoteType)
{
    switch (ChildType) {
    case ctXRF:
        return QStringLiteral("X1");
    case ctSCH:
        return QStringLiteral("X2");
    case ctVSN:
        return QStringLiteral("X3");
    case ctIMG:
        return QStringLiteral("X7");
    case ctNTS:
        switch (NoteType) {
        case GRK:
        case HEB:
            return QStringLiteral("X6");
        case TPC:
            return QStringLiteral("X5");
        case NTS:
            return QStringLiteral("X4");
        default:
            return QString();
        }
    default:
        return QString();
    }
}

} // namespace Icons
