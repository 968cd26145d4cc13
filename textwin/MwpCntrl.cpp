/*
 * Builds the RTF text that opens a document and edits the paragraph list of a TMwpCntrl. The full
 * header joins the cached standard colours, a font table and the paragraph defaults, and leaves
 * its outer group open for MWPBox_BuildRTFTrailer to close. Inserting and deleting keep
 * MemoMaxParaNo one below the number of lines.
 */
#include "textwin/MwpCntrl.h"

#include "textwin/TextBox.h"

namespace MwpCntrl {

namespace {

QString &StandardColourText()
{
    static QString text;
    return text;
}

// The system's 20-entry default palette; documents take entries 0-7 and
// 12-19, the 16 standard display colours.
constexpr int DefaultPalette[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

const QString CRLF = QStringLiteral("\r\n");

} // namespace

// Fills the cache that StandardColours returns, with 16 entries. Their order matters, since RTF
// text picks a colour by its position in the table.
void InitialMwpCntrl()
{
    QString text;
    for (int i = 0; i < 20; ++i) {
        if (i >= 8 && i < 12)
            continue;
        text += MWPBox_Colour(RGBColour(DefaultPalette[i][0], DefaultPalette[i][1], DefaultPalette[i][2]));
    }
    StandardColourText() = text;
}

const QString &StandardColours()
{
    if (StandardColourText().isEmpty())
        InitialMwpCntrl();
    return StandardColourText();
}

QStringList &IncorrectlyInstalledFonts()
{
    static QStringList fonts;
    return fonts;
}

void InitializationMwpControl() { IncorrectlyInstalledFonts().clear(); }
void FinalizationMwpControl() { IncorrectlyInstalledFonts().clear(); }

QString MWPBox_Colour(TColor colour)
{
    // TColor holds red in its low byte: 0xFF8040 gives red 64, green 128, blue 255.
    return "\\red" + QString::number(colour & 0xFF) + "\\green" + QString::number((colour >> 8) & 0xFF) + "\\blue" +
           QString::number((colour >> 16) & 0xFF) + ";";
}

QString MWPBox_BuildRTFTrailer() { return QStringLiteral("}"); }

QString FormatFootNoteBolding(const QString &s)
{
    const QString bold = QStringLiteral("\\\\");
    QString out = s;
    // Moves the double backslashes outside the braces: {\\12\\} becomes \\{12}\\.
    out.replace("{" + bold, bold + "{");
    out.replace(bold + "}", "}" + bold);
    return out;
}

int InitialLoadLimit(TWindowTypes windowType)
{
    switch (windowType) {
    case wcSearchWindow: return 0x200000;
    case wcXrefsWindow: return 0x40000;
    default: return 0x10000;
    }
}

// Inserts before paragraph paraNo; a number past the last one appends, and a negative one goes to
// the front. For paragraph 0 a line break is added, which the caller sees too because text is a
// reference.
void MWPBox_ParaInsert(TMwpCntrl &cntrl, int paraNo, QString &text)
{
    if (!cntrl.MemoLinesExist)
        return;
    if (paraNo == 0)
        text += CRLF;
    if (paraNo > cntrl.MemoMaxParaNo)
        cntrl.MemoLines.append(text);
    else
        cntrl.MemoLines.insert(qMax(0, paraNo), text);
    cntrl.MemoMaxParaNo = int(cntrl.MemoLines.size()) - 1;
    // The cap keeps the product within an int: 0x1FFFFFFF times 4 is 0x7FFFFFFC. The two limits
    // below only rise, so 20,000 characters lift a limit of 65,536 to 80,000.
    const int grown = int(qMin<qsizetype>(text.size(), 0x1FFFFFFF)) * 4;
    cntrl.MemoThreshHold = qMax(cntrl.MemoThreshHold, grown);
    cntrl.MemoLoadLimit = qMax(cntrl.MemoLoadLimit, grown);
    cntrl.MemoUpdtFlg = false;
}

void MWPBox_ParaDelete(TMwpCntrl &cntrl, int paraNo)
{
    // The first and the last paragraph are refused: with MemoMaxParaNo 5, only 1 to 4 can go.
    if (paraNo >= 1 && paraNo <= cntrl.MemoMaxParaNo - 1) {
        cntrl.MemoLines.removeAt(paraNo);
        cntrl.MemoMaxParaNo = int(cntrl.MemoLines.size()) - 1;
    } else {
        TextWin::MessageBox("Delete Range Error: " + QString::number(cntrl.MemoMaxParaNo) + " " +
                                QString::number(paraNo),
                            "MWPCntrl");
    }
    cntrl.MemoUpdtFlg = false;
}

// Without full, the result is only the bold switch and any line spacing.
QString BuildRTFHeaderText(bool full, const QString &fontName, const QString &fixedFontName, int fontSize,
                           TFontStyles fontStyle, int versionNotePtr, const QVector<int> &altVersions,
                           TWindowTypes windowType, const TFontEntry &fontEntry)
{
    const TextWin::TServices &s = TextWin::Services();
    const TOpt &opt = KyvTypes::Opt;
    QString header;
    if (full) {
        QString hebrew, greek;
        int size = 0;
        bool bold = false;
        TextBox::GetFont(CDPG_Hebrew, hebrew, size, bold);
        TextBox::GetFont(CDPG_Greek, greek, size, bold);
        header += "{\\rtf\\ansi" + CRLF;
        // The leading semicolon is entry 0, the automatic colour, so the standard colours are 1 to
        // 16, the window's text colour 17 and its highlight 18; the \cf17 below relies on this.
        header += "{\\colortbl;" + StandardColours() + MWPBox_Colour(opt.TextColor[windowType]) +
                  MWPBox_Colour(opt.HighlightColor[windowType]) + "}" + CRLF;
        header += "{\\fonttbl" + CRLF;
        header += "{\\f1" + fontEntry(fontName) + ";}" + CRLF;
        header += "{\\f2" + fontEntry(hebrew) + ";}" + CRLF;
        header += "{\\f3" + fontEntry(greek) + ";}" + CRLF;
        header += "{\\f4" + fontEntry(fixedFontName) + ";}";
        header += CRLF + "{\\f10" + fontEntry(s.ModuleFontName(versionNotePtr)) + ";}";
        // Number 10 is the window's own version here; the catalogue numbers
        // modules in the order they are first asked for, so the window's
        // version is asked first, and a number already in the table is not
        // written again (a second entry would change that font).
        QList<int> numbers{1, 2, 3, 4, 10};
        s.ModuleFontId(versionNotePtr);
        for (int version : altVersions) {
            const int number = s.ModuleFontId(version);
            if (numbers.contains(number))
                continue;
            numbers.append(number);
            header += CRLF + "{\\f" + QString::number(number) + fontEntry(s.ModuleFontName(version)) + ";}";
        }
        // Runs over the whole header built so far, so font table entries naming these two faces
        // follow the window's font.
        header.replace(QStringLiteral("Segoe UI"), fontName);
        header.replace(QStringLiteral("Tahoma"), fontName);
        // RTF counts font sizes in half points, so 12 becomes \fs24.
        header += "}" + CRLF + "\\pard\\plain\\f1\\fs" + QString::number(2 * fontSize) + "\\cf17 " + CRLF + CRLF;
    }
    header += fontStyle.Contains(fsBold) ? QStringLiteral("\\b1 ") : QStringLiteral("\\b0 ");
    // With \slmult1, 240 means single spacing, so 90 percent gives 216; 100 or more writes
    // nothing.
    if (opt.LineSpacing < 100)
        header += "\\sl" + QString::number(opt.LineSpacing * 240 / 100) + " \\slmult1 ";
    return header;
}

} // namespace MwpCntrl
