// TRichBox diagnostics: the table dump "LC.Txt" written when a token is met
// whose display line does not exist.
#include "textwin/ui/RichBox.h"

#include "core/debug.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// The letters come in the fixed order B, I, U, S, so bold with underline gives "BU". No style
// gives "N", which keeps the field from being blank.
QString StyleLetters(TFontStyles style)
{
    QString letters;
    if (style.Contains(fsBold))
        letters += u'B';
    if (style.Contains(fsItalic))
        letters += u'I';
    if (style.Contains(fsUnderline))
        letters += u'U';
    if (style.Contains(fsStrikeOut))
        letters += u'S';
    return letters.isEmpty() ? QStringLiteral("N") : letters;
}

// Shared by all boxes and not set back here, so a failing save is reported once per run.
bool DumpSaveFailedOnce = false;

} // namespace

// The tables refer to one another by row number: LC# of a token is a row of the line table, FH a
// row of the font table, and TB# of a line a row of the token table.
QStringList TRichBox::LineControlToTStrings() const
{
    QStringList out;
    out << "Text: " + QStringLiteral(" Size: ") + QString::number(FText.size());
    out << QString();
    out << QStringLiteral("      0          10         20         30         40        ");
    out << QStringLiteral("      0123456789 0123456789 0123456789 0123456789 0123456789");
    // Each row shows 50 characters in groups of ten behind its starting offset, lined up with the
    // ruler above. Character 73 stands in row 00050, third group, under the 3.
    for (qsizetype offset = 0; offset < FText.size(); offset += 50) {
        QString row = QStringLiteral("%1").arg(offset, 5, 10, QChar(u'0'));
        for (qsizetype group = offset; group < qMin(offset + 50, FText.size()); group += 10)
            row += u' ' + FText.mid(group, 10);
        out << row;
    }
    out << QString();
    out << QStringLiteral("***Font Name Table");
    for (int i = 0; i < FFontNameTable.size(); ++i)
        out << QString::number(i) + " FN=" + FFontNameTable[i];
    out << QStringLiteral("***Font Control Table");
    for (int i = 0; i < FFontControl.size(); ++i) {
        const TFontControl &f = FFontControl[i];
        out << QString::number(i) + " FN=" + f.Name + " FSize=" + QString::number(f.Size) +
                   " FStyle=" + StyleLetters(f.Style) + " FColour=" + QString::number(f.Colour);
    }
    out << QStringLiteral("***Line Control Table");
    for (int i = 0; i < FLineControl.size(); ++i) {
        const TLineControl &l = FLineControl[i];
        // Y= here is the LineHeight of the line; in the token table Y= is the vertical part of
        // Location.
        out << QString::number(i) + " TB#=" + QString::number(l.TokenControlPtr) + " Y=" +
                   QString::number(l.LineHeight) + " PG#=" + QString::number(l.LineParagraphNo);
    }
    out << QStringLiteral("***Token Control Table");
    // High_TokenControl is itself a used index, hence the <=. The size of FTokenControl is not the
    // bound.
    for (int i = 0; i <= High_TokenControl; ++i) {
        const TTokenControl &t = FTokenControl[size_t(i)];
        // The angle brackets around the text make blanks at either end of a token visible.
        QString line = QString::number(i) + " PG#=" + QString::number(t.TextBoxParagraphNo) + " LC#=" +
                       QString::number(t.TextBoxLineControlPtr) + " FH=" + QString::number(t.FontControlPtr) +
                       " Row=" + QString::number(t.Row) + " Col=" + QString::number(t.Column) + " T=<" +
                       TokenText(i) + ">" + " SelS=" + QString::number(t.SelStart) + " SelL=" +
                       QString::number(t.SelLength) + " X=" + QString::number(t.Location.x()) + " Y=" +
                       QString::number(t.Location.y()) + " W=" + QString::number(t.TextSize.x()) + " H=" +
                       QString::number(t.TextSize.y()) + " Wrt=" + (t.WriteToken ? "1" : "0");
        if (t.Attribute == QChar(PrntRTF::MarkerVerseNumber))
            line += QStringLiteral(" Verse No.");
        else if (t.Attribute == QChar(PrntRTF::MarkerStrongs))
            line += QStringLiteral(" Strongs No.");
        out << line;
    }
    return out;
}

// The argument is not used. The folder comes from the services, then from debug::DebugFolder, then
// from the system's temporary folder, the first non-empty one winning. Each dump replaces the one
// before it, as the file name is fixed.
void TRichBox::DumpTables(const QString &)
{
    QString folder = TextWin::Services().DebugFolder;
    if (folder.isEmpty())
        folder = debug::DebugFolder();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QString path = QDir(folder).filePath(QStringLiteral("LC.Txt"));
    // QSaveFile puts the new content in place only at commit, so a failed write leaves an earlier
    // dump as it was.
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved) {
        file.write(LineControlToTStrings().join(QStringLiteral("\r\n")).toUtf8());
        file.write("\r\n");
        saved = file.commit();
    }
    if (!saved && !DumpSaveFailedOnce) {
        DumpSaveFailedOnce = true;
        TextWin::MessageBox("RichBox.DebugOutput: Save failed for path <" + path + ">", "RichBox");
    }
}
