/*
 * Turns icon names into pictures for tool bars, buttons and windows. A name is mapped to a file,
 * read as an image, scaled where a size applies and handed back as a pixmap or icon;
 * LoadGraphicIntoGlyph tries the file formats in turn and is the base of most loaders. Buttons
 * that still have their stock tile prefer the desktop's picture or a drawn one over the file.
 * Failure shows as false, a null icon or a cleared button, with a message at developer level in
 * some cases. DeleteToolBarIcons clears the icon files out of their folder.
 */
#include "shell/ui/IconsUi.h"

#include "core/CommonDocuments.h"
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "shell/Icons.h"
#include "shell/ToolBarLayout.h"
#include "shell/ui/CommandPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QToolButton>

namespace IconsUi {

namespace {

QString IconFile(const QString &Name, const QString &Ext)
{
    return Common::GetIconPathAndFilename(Icons::MapToolBarName(Name), Ext);
}

// The picture of File, or a null image.
QImage ReadImage(const QString &File, const QByteArray &Format, int Size)
{
    if (!WinSys::File_Exists(File))
        return QImage();
    QImageReader reader(File, Format);
    reader.setDecideFormatFromContent(false);
    if (Format == "ico" && Size > 0) {
        // The entry of an icon file nearest the size asked for.
        QImage best;
        // The image count can be 0 when the format cannot tell it, so at least one read is tried.
        for (int i = 0; i < qMax(reader.imageCount(), 1); ++i) {
            reader.jumpToImage(i);
            const QImage image = reader.read();
            // The comparison is strict, so the earlier entry wins a tie: for size 24, entries of
            // 16 and 32 are both 8 away, and the one that comes first stays.
            if (!image.isNull() && (best.isNull() || qAbs(image.width() - Size) < qAbs(best.width() - Size)))
                best = image;
        }
        return best;
    }
    return reader.read();
}

bool Fill(QPixmap &Bitmap, const QImage &Image, int Size)
{
    // A null image leaves Bitmap untouched, so a caller can go on to the next format with the same
    // pixmap.
    if (Image.isNull())
        return false;
    // A size of 0 keeps the picture as it is. Otherwise it is forced square: 48 by 32 at size 24
    // becomes 24 by 24.
    QImage picture = Size > 0 ? Image.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : Image;
    Bitmap = QPixmap::fromImage(picture);
    return !Bitmap.isNull();
}

void ReportMissing(const QString &Text)
{
    // Below developer level a missing icon goes unreported; callers still see it in the result.
    if (KyvTypes::Userlevel(ulDeveloper))
        IOLib::SignalContinue(Text);
}

} // namespace

bool LoadPngIntoGlyph(QPixmap &Bitmap, const QString &Name, int Size)
{
    Q_UNUSED(Size); // a PNG keeps its own size
    return Fill(Bitmap, ReadImage(IconFile(Name, QStringLiteral(".Png")), "png", 0), 0);
}

bool LoadIconIntoGlyph(QPixmap &Bitmap, const QString &Name, int Size)
{
    return Fill(Bitmap, ReadImage(IconFile(Name, QStringLiteral(".Ico")), "ico", Size), Size);
}

bool LoadBMPIntoGlyph(QPixmap &Bitmap, const QString &Name, int Size)
{
    return Fill(Bitmap, ReadImage(IconFile(Name, QStringLiteral(".Bmp")), "bmp", Size), Size);
}

bool LoadGraphicIntoGlyph(QPixmap &Bitmap, const QString &Name, int Size, const QString &MissingText)
{
    // The first format that yields a picture ends the search, so a PNG wins over an icon file or a
    // bitmap of the same name. A file that exists but cannot be read counts as a miss and the next
    // format is tried.
    if (LoadPngIntoGlyph(Bitmap, Name, Size) || LoadIconIntoGlyph(Bitmap, Name, Size) ||
        LoadBMPIntoGlyph(Bitmap, Name, Size))
        return true;
    // An empty MissingText makes the failure silent, for callers that report it themselves or not
    // at all.
    if (!MissingText.isEmpty())
        ReportMissing(QStringLiteral("Icons.LoadGraphicIntoGlyph: Debug - ") + MissingText + QStringLiteral(": ") + Name);
    return false;
}

void ClearGlyphOfImage(QPixmap &Bitmap) { Bitmap = QPixmap(); }

// The desktop's own picture for a command it has a standard action for, so
// that print, copy, find, next and previous look as in every other program;
// null where the desktop's theme has none.
QIcon ThemeIconFor(TMenuItems Command)
{
    static const std::pair<TMenuItems, const char *> Table[] = {
        {miPrint, "document-print"}, {miEditCut, "edit-cut"},        {miEditCopy, "edit-copy"},
        {miEditPaste, "edit-paste"}, {miSearchForWord, "edit-find"}, {miSearchForPhrase, "edit-find"},
        {miViewNext, "go-next"},     {miViewPrevious, "go-previous"}, {miFileExit, "application-exit"},
    };
    // A command in the table whose icon the theme lacks gives a null icon at once, which sends
    // LoadButtonIconAs on to the drawn picture.
    for (const auto &[command, name] : Table)
        if (command == Command)
            return QIcon::hasThemeIcon(QLatin1String(name)) ? QIcon::fromTheme(QLatin1String(name)) : QIcon();
    return QIcon();
}

namespace {

// The picture a button has until the user picks one: its function key's
// tile ("F3"), or a look-up's tile with its state ("F13Off").
bool IsButtonsOwnPicture(const QString &IconName)
{
    // Anchored and case-sensitive: "F3", "F15" and "F13Off" match, while "F16", "F03" and "f3"
    // count as pictures the user picked.
    static const QRegularExpression Own(QStringLiteral("^F([1-9]|1[0-5])(Off)?$"));
    return Own.match(IconName).hasMatch();
}

} // namespace

void LoadButtonIconAs(TButtons &Button, const QString &IconName, int MaxButtonsRows)
{
    // Null when the button has no QToolButton. The work goes on regardless, because a failed load
    // must still clear ButtonIconPath.
    auto *control = qobject_cast<QToolButton *>(Button.Button);
    // Leaving here keeps whatever icon the control already shows.
    if (IconName.isEmpty() || Button.ButtonMap == miUndefined || MaxButtonsRows != 1)
        return;
    const QSize size(Icons::PrimaryToolBarIconHeight, Icons::PrimaryToolBarIconHeight);
    // A function key's tile reads as a number: the desktop's picture of the
    // command, else the program's drawn one, stands in for it. A picture
    // the user picked is shown as picked.
    if (IsButtonsOwnPicture(IconName)) {
        const bool off = IconName.endsWith(QLatin1String("Off"));
        // The theme lookup knows no off state, so an off tile goes straight to the drawn picture,
        // which is told about it through the flag.
        QIcon icon = off ? QIcon() : ThemeIconFor(Button.ButtonMap);
        if (icon.isNull() && CommandPictures::HasDrawn(Button.ButtonMap))
            icon = QIcon(CommandPictures::Drawn(Button.ButtonMap, Icons::PrimaryToolBarIconHeight, off));
        // With neither a theme icon nor a drawn one, control falls through and the tile's own file
        // is loaded below.
        if (!icon.isNull()) {
            if (control) {
                control->setIcon(icon);
                control->setIconSize(size);
            }
            return;
        }
    }
    QPixmap picture;
    if (!LoadGraphicIntoGlyph(picture, IconName, Icons::PrimaryToolBarIconHeight,
                              QStringLiteral("Common.LoadButtonIcon: Missing Icon"))) {
        // Path and icon are both cleared, so the button does not keep showing the picture of an
        // earlier name.
        Button.ButtonIconPath.clear();
        if (control)
            control->setIcon(QIcon());
        return;
    }
    if (control) {
        control->setIcon(QIcon(picture));
        control->setIconSize(size);
    }
}

void LoadButtonIcon(TButtons &Button, int IconSize, int MaxButtonsRows)
{
    if (Button.ButtonIcon.isEmpty() || Button.ButtonMap == miUndefined || MaxButtonsRows != 1)
        return;
    // A new size makes the remembered path stale. The size is just recorded here: LoadButtonIconAs
    // draws at PrimaryToolBarIconHeight whatever IconSize says.
    if (Button.ButtonIconSize != IconSize) {
        Button.ButtonIconSize = IconSize;
        Button.ButtonIconPath.clear();
    }
    LoadButtonIconAs(Button, Button.ButtonIcon, MaxButtonsRows);
}

QIcon LoadWindowFormIcon(const QString &Name)
{
    const QString mapped = Icons::MapToolBarName(Name);
    // Bitmaps come before icon files here, the reverse of the order in LoadGraphicIntoGlyph.
    const std::pair<const char *, QByteArray> formats[] = {{".Png", "png"}, {".Bmp", "bmp"}, {".Ico", "ico"}};
    for (const auto &[ext, format] : formats) {
        const QString file = Services::ShellQueries.GetIconPath() + mapped + QString::fromLatin1(ext);
        if (!WinSys::File_Exists(file))
            continue;
        // The 32 picks the nearest entry of an icon file; the other formats ignore it and are
        // scaled below. An unreadable file lets the loop try the next format.
        const QImage image = ReadImage(file, format, 32);
        if (!image.isNull())
            return QIcon(QPixmap::fromImage(image.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
    ReportMissing(QStringLiteral("Icons.LoadUserIcon: File format not supported ") + Name);
    return QIcon();
}

QIcon LoadChildFormIcon(int ChildType, int NoteType)
{
    const QString name = Icons::ChildFormIconName(ChildType, NoteType);
    // An empty name means the window type has no icon, which gives a null icon without a
    // missing-file message.
    return name.isEmpty() ? QIcon() : LoadWindowFormIcon(name);
}

bool LoadChildFormToolbarIcon(QPixmap &Bitmap, int Number, int IconSize)
{
    // The stock tiles are letter codes that read as numbers at this size: a
    // picture of what the button does stands in for them.
    const QPixmap picture = CommandPictures::WindowButton(Number, Icons::DefaultSubIconSize(IconSize));
    if (!picture.isNull()) {
        Bitmap = picture;
        return true;
    }
    return LoadGraphicIntoGlyph(Bitmap, Icons::ChildFormToolbarIconName(Number, Icons::IsLargeToolBarIcons(IconSize)),
                                Icons::DefaultSubIconSize(IconSize), QStringLiteral("Missing Window Toolbar Icon"));
}

bool LoadEditorToolBarIcon(QPixmap &Bitmap, int Number, int IconSize)
{
    // No missing text is passed, so the false result is the caller's sole sign of a missing icon.
    return LoadGraphicIntoGlyph(Bitmap, Icons::EditorToolBarIconName(Number, Icons::IsLargeToolBarIcons(IconSize)),
                                Icons::DefaultSubIconSize(IconSize));
}

bool LoadLargeIcon(QPixmap &Bitmap, TLargeIcon Icon)
{
    // Indexed by the value of TLargeIcon, so the rows must follow the order of that enumeration,
    // and a new enumerator needs a row here.
    static const std::pair<const char *, int> Table[] = {{"Custom", 32}, {"Large-", 32},  {"Large+", 32},
                                                         {"Reset", 32},  {"Default", 32}, {"ArrowRt", 16}};
    const QString name = QString::fromLatin1(Table[Icon].first);
    // Called without a missing text, so that a failure is reported once, by the message below.
    if (LoadGraphicIntoGlyph(Bitmap, name, Table[Icon].second))
        return true;
    ReportMissing(QStringLiteral("Icons: Debug - Missing Main Toolbar Icon ") + name);
    return false;
}

void LoadSmallCloseIcon(QToolButton *Button, int IconSize)
{
    if (!Button)
        return;
    QPixmap picture;
    if (LoadGraphicIntoGlyph(picture,
                             Icons::ToolbarIconName(QStringLiteral("CloseFrm_"), Icons::IsLargeToolBarIcons(IconSize)),
                             Icons::DefaultSubIconSize(IconSize))) {
        Button->setIcon(QIcon(picture));
        Button->setText(QString());
    } else {
        Button->setIcon(QIcon());
        // The letter keeps the button recognisable without a picture; the branch above clears it
        // again once an icon loads.
        Button->setText(QStringLiteral("X"));
    }
}

void DeleteToolBarIcons()
{
    const QString folder = Icons::GetIconPath();
    WinSys::StartupLog(QStringLiteral("Icons.DeleteToolBarIcons Deleting Icons From: <") + folder + QLatin1Char('>'));
    QStringList patterns;
    for (const char *name : {"Quorvel", "Door-", "Door+", "Small+", "Small-", "Default", "Large+", "Large-", "Custom",
                             "Reset", "ArrowRt", "Help_", "CloseFrm_", "ArrowRt_", "Locked_", "Unlocked_"})
        patterns << QString::fromLatin1(name) + QStringLiteral(".*");
    patterns << QStringLiteral("F*.*") << QStringLiteral("B??.*") << QStringLiteral("W??.*") << QStringLiteral("X?.*");
    QStringList files;
    for (const QString &pattern : patterns)
        for (const Platform::FoundEntry &entry : Platform::FindFiles(folder + pattern))
            if (!files.contains(entry.name))
                files << entry.name;
    for (const QString &name : files) {
        const QString path = folder + name;
        // Only plain files of the folder itself: never a link's target.
        const QFileInfo info(path);
        // isFile() follows links, hence the separate link test. QFile::remove takes away a link
        // itself and fails on a folder, which is then reported below.
        const bool deleted = info.isFile() && !info.isSymLink() ? WinSys::FileDelete(path, false) : QFile::remove(path);
        WinSys::StartupLog((deleted ? QStringLiteral("Icons.DeleteToolBarIcons Deleted: <")
                                    : QStringLiteral("Icons.DeleteToolBarIcons NOT Deleted: <")) +
                           path + QLatin1Char('>'));
        // exists() also follows links and is false for one whose target is gone, so isSymLink() is
        // needed to notice that such a link is still there.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            IOLib::SignalContinue(QStringLiteral("Icons.DeleteToolBarIcons Icon: <") + path +
                                  QStringLiteral("> Not Deleted"));
    }
}

} // namespace IconsUi
