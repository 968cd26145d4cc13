#pragma once
// The document builder's side that touches widgets: font entries measured
// with the window's fonts, and handing a finished document to a text box.
#include "textwin/MwpCntrl.h"

class QWidget;
class TRichBox;

namespace MwpCntrl {

// Family, pitch and name of one font entry ("\fswiss\fprq2 DejaVu Sans").
QString MWPBox_MGetFontRTFHeader(QWidget *form, const QString &fontName);

QString MWPBox_BuildRTFHeader(QWidget *form, bool full, const QString &fontName, const QString &fixedFontName,
                              int fontSize, TFontStyles fontStyle, int versionNotePtr,
                              const QVector<int> &altVersions, TWindowTypes windowType);

void MWPBox_FormInit(TRichBox *box, TMwpCntrl &cntrl, bool flag, int versionNotePtr, const QVector<int> &altVersions,
                     TNoteType noteType, int notePtr, TWindowTypes windowType, bool rightToLeft);
void MWPBox_FormUpdtBegin(TRichBox *box);
void MWPBox_FormUpdtEnd(TRichBox *box, TMwpCntrl &cntrl, TWindowTypes windowType, int numberOfVersions, int low,
                        int high);
void MWPBox_FormEnd(TRichBox *box, TMwpCntrl &cntrl, TWindowTypes windowType, int numberOfVersions, int low,
                    int high);
void MWPBox_ControlInit(TRichBox *box);
// The first visible line of a text box or of a plain memo control.
int MWPBox_GetFirstVisibleLine(QWidget *control);

} // namespace MwpCntrl
