/*
 * Shows Qt's colour, font and file dialogs modally and translates requests and answers to and from
 * Qt's types. TWidgetDialogs::Run picks a helper by the request's Kind, and each helper returns a
 * default answer, with Accepted false, unless the user confirms. InstallWidgetDialogs puts this
 * provider in use, except in runs where a modal dialog is unwanted.
 */
#include "core/ui/CommonDialogsUi.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>

namespace CommonDialogs {

namespace {

QColor FromTColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// The inverse of FromTColor: red 0x12, green 0x34, blue 0x56 give 0x563412. Alpha is lost.
TColor ToTColor(const QColor &c) { return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16); }

TDialogAnswer RunColour(const TDialogRequest &r, QWidget *owner)
{
    QColorDialog dlg(FromTColor(r.Colour), owner);
    // The one custom colour the program offers is the caller's colour.
    QColorDialog::setCustomColor(0, FromTColor(r.Colour));
    TDialogAnswer a;
    if (dlg.exec() == QDialog::Accepted) {
        a.Accepted = true;
        a.Colour = ToTColor(dlg.selectedColor());
    }
    return a;
}

TDialogAnswer RunFont(const TDialogRequest &r, QWidget *owner)
{
    // A size of 0, the request's default, becomes -1, which leaves the choice of size to Qt.
    QFont font(r.FontName, r.FontSize > 0 ? r.FontSize : -1);
    font.setBold(r.FontStyle.Contains(fsBold));
    font.setItalic(r.FontStyle.Contains(fsItalic));
    font.setUnderline(r.FontStyle.Contains(fsUnderline));
    font.setStrikeOut(r.FontStyle.Contains(fsStrikeOut));
    QFontDialog dlg(font, owner);
    if (r.FixedPitchOnly)
        dlg.setOption(QFontDialog::MonospacedFonts);
    TDialogAnswer a;
    if (dlg.exec() != QDialog::Accepted)
        return a;
    const QFont chosen = dlg.selectedFont();
    a.Accepted = true;
    a.FontName = chosen.family();
    a.FontSize = chosen.pointSize();
    if (chosen.bold())
        a.FontStyle.Include(fsBold);
    if (chosen.italic())
        a.FontStyle.Include(fsItalic);
    if (chosen.underline())
        a.FontStyle.Include(fsUnderline);
    if (chosen.strikeOut())
        a.FontStyle.Include(fsStrikeOut);
    return a;
}

TDialogAnswer RunFile(const TDialogRequest &r, QWidget *owner)
{
    QFileDialog dlg(owner, r.Title, r.InitialFolder);
    switch (r.Kind) {
    case TDialogKind::Folder:
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        // A proposed folder replaces InitialFolder, already set by the constructor, as the
        // starting place.
        if (!r.FileName.isEmpty())
            dlg.setDirectory(r.FileName);
        break;
    case TDialogKind::Save:
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        break;
    default: dlg.setFileMode(r.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile); break;
    }
    if (r.Kind != TDialogKind::Folder) {
        if (!r.NameFilters.isEmpty())
            dlg.setNameFilters(r.NameFilters);
        // Qt appends the suffix only to a name typed without one.
        dlg.setDefaultSuffix(r.DefaultSuffix);
        if (!r.FileName.isEmpty())
            dlg.selectFile(r.FileName);
    }
    TDialogAnswer a;
    // A confirmed dialog with no selected file counts as cancelled, so constFirst never meets an
    // empty list.
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
        a.Accepted = true;
        a.FileName = dlg.selectedFiles().constFirst();
    }
    return a;
}

} // namespace

TDialogAnswer TWidgetDialogs::Run(const TDialogRequest &Request, QWidget *Owner)
{
    switch (Request.Kind) {
    case TDialogKind::Colour: return RunColour(Request, Owner);
    case TDialogKind::Font: return RunFont(Request, Owner);
    default: return RunFile(Request, Owner);
    }
}

void InstallWidgetDialogs()
{
    // Static, because SetProvider keeps only the pointer and the object must outlive this call.
    static TWidgetDialogs widgets;
    // The variable counts by being set, whatever its value. Call this once the application object
    // exists: before that platformName() is empty and the offscreen case would not be recognised.
    if (qEnvironmentVariableIsSet("KYV_DIALOG_ANSWERS") || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    SetProvider(&widgets);
}

} // namespace CommonDialogs
