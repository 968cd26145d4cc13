#pragma once
// The printer renderer of the program's RTF subset. It takes text one line at
// a time as the program's own RTF writers produce it (the document header,
// the print jobs, the report printers), follows the 24 control words of
// PrntRTF's table, wraps words at the right margin, breaks pages, prints a
// title at the top of every page, fills one or two columns and mirrors lines
// of right-to-left text. It draws on a TPrintCanvas: the printer's, or a
// recording one in tests.
#include "core/KyvTypes.h"
#include "textwin/PrintCanvas.h"

#include <QString>
#include <QStringList>
#include <QVector>

enum TColumns : uint8_t { clFirstColumn, clSecondColumn };
enum TPrintDirection : uint8_t { prLeftToRight, prRightToLeft };
enum TSpacing : uint8_t { spZero, spHalfLine, spOneLine, spOnePointFiveLines, spTwoLines };

class TPrintRTF {
public:
    // Reaches the printer through Canvas (not owned; it outlives the
    // renderer). When it cannot, ErrorPrintOpenError is shown and logged and
    // PrinterOpenFlg stays false: the caller then prints nothing. A canvas
    // the user cancelled (no error) stays false without a message.
    explicit TPrintRTF(TPrintCanvas *Canvas);

    bool PrinterOpenFlg = false;
    bool PrintInColour = false;

    // Resets the layout from the options and, unless in test mode, begins a
    // document on the canvas.
    void PrintStart();
    // One line of RTF; a line that opens a paragraph waits for the next one.
    void PrintText(const QString &Line);
    // Each piece of Text between CR LF pairs, as a line.
    void PrintLongString(QString Text);
    // Every line of a text file, then PrintEnd; nothing when it cannot be read.
    void PrintFile(const QString &FileName);
    // Prints a line still held and, unless in test mode, ends the document.
    void PrintEnd();

    void SetLeftMargin(int Value);   // tenths of an inch
    void SetTopMargin(int Value);    // sixths of an inch
    void SetPageSize(int Value);     // sixths of an inch
    void SetLineSize(int Value);     // tenths of an inch
    void SetColumns(bool Flag);
    void SetLineSpacing(TSpacing Spacing);
    void SetPrintDirection(TPrintDirection Direction) { FPrintDirection = Direction; }
    void SetTestMode(bool Flag) { FTestMode = Flag; }
    void SetPageTitle(const QString &Title) { FPageTitle = Title; }
    void AdjustLineSpacing(int Percent) { PercentSpacingAdjustment = Percent; }

    bool TwoColumnsUp() const { return FTwoColumnsUp; }
    int LeftMargin() const { return FLeftMargin; }
    int LineSize() const { return FLineSize; }
    TSpacing LineSpacing() const { return FLineSpacing; }
    int PageSize() const { return FPageSize; }
    TPrintDirection PrintDirection() const { return FPrintDirection; }
    bool TestMode() const { return FTestMode; }
    int TopMargin() const { return FTopMargin; }
    const QString &PageTitle() const { return FPageTitle; }
    // Pages begun in this run.
    int Pages() const { return PageNo; }

    // A paragraph's first line takes the paragraph words ("\fi", "\li") of
    // the line that continues it.
    static void FixFirstParagraphLine(QString &Held, QString &Next);

private:
    void PrintInit();
    void PrintNewPage();
    void PrintTextString(QString Line);
    // Handles control word Word with argument N; Token keeps what is printed.
    void ProcessRTFCode(int Word, int N, const QString &Line, int TokenStart, int &Position, QString &Token,
                        bool &Placed);
    void PlaceToken(const QString &Token);
    void PrintTextData(int X, int Y, const QString &Text, int Width);
    void PrintTextSizeXY(int &Width, int &Height, const QString &Text);
    void SetParagraphDefaults();
    void ChangeFontSize(int HalfPoints);
    void SelectFont(int N);
    void Align(bool Centre, const QString &Line, int &Position);
    int Twips(int N) const;
    int ItalicsPad(const QString &Token);

    TPrintCanvas *Canvas;
    int LineAdjust = 0;
    bool FirstTime = true;
    QString FirstParagraphLine;
    QStringList FontNameTable;
    QVector<int> FontCharSetTable;
    QVector<TColor> ColourTable{0};
    bool InFontTable = false;
    int BaseFontSize = 0;
    int PageNo = 0;
    bool PreviousTokenWasItalicsFlg = false;
    TPrintFont SaveFont;
    int SmallFontLineHeightAdjustment = 0;
    int LeftMarginSave = 0;
    int FirstLinePosition = 0;
    TColumns Columns = clFirstColumn;
    int ColumnSpacing = 0;
    int PercentSpacingAdjustment = 100;
    bool FTwoColumnsUp = false;
    TPrintDirection FPrintDirection = prLeftToRight;
    int FLeftMargin = 0;
    int FLineSize = 0;
    int FPageSize = 0;
    int FTopMargin = 0;
    TSpacing FLineSpacing = spOneLine;
    QString FPageTitle;
    bool FTestMode = false;
    int PLeftMargin = 0;
    int PLineSize = 0;
    int PTitleSize = 0;
    int PPageSize = 0;
    int PTopMargin = 0;
    int PLineSpacing = 0;
    int PFirstIndent = 0;
    int PLeftIndent = 0;
    int PRightIndent = 0;
    int PixelsPerInchX = 0;
    int PixelsPerInchY = 0;
    int X = 0;
    int Y = 0;
    int YCord = -1;
};
