#pragma once
// The numbered lines of a translation item and the line vocabulary of the
// small HTML dialect the translation tools read and write (unit
// GoogleHTMLTranslateFormatter). Every routine here is stateless.
//
// A command line begins with "<"; every other line, the empty one included,
// is a text line. A paragraph begin is a line whose first token is "<p>".
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

namespace GoogleHTMLTranslateFormatter {

// Item n: "<p> n", "</p> n", and the separator prefix (bare separator, a
// blank and n) to which the save stamp and the operation are appended.
QString BuildBeginTextTranslate(int ItemNmbr);
QString BuildEndTextTranslate(int ItemNmbr);
QString BuildEnglishTargetLanguageTextSeparator(int ItemNmbr);
// True when Text holds "???": an error line the checks added.
bool IsErrorInText(const QString &Text);

bool IsHtmlCommand(const QString &Line);
bool IsTextToTranslate(const QString &Line);
bool HtmlTextType(const QString &Line);
bool IsNewHTMLParagraph(const QString &Line);
// The first token of a command line cut before its first ">" ("<span",
// "</p"); empty for a text line.
QString GetHTMLCommand(const QString &Line);
QString HtmlBeginHeader();
QString HtmlEndHeader();
// ">", "<" and the straight double quote escaped; numeric character
// references kept as they are. The list form changes the text lines only.
QString HtmlStandardizeText(const QString &Text);
void HtmlStandardizeText(TStringList &Lines);
// Characters outside "<" ... ">" over all lines; a command may run on from
// one line to the next.
int CountDataCharactersInHTMLFile(const TStringList &Lines);
// True when Text holds a letter (a character neither of the number nor of
// the other class, nor "&" nor "#").
bool IsTextToCheck(const QString &Text);
// True when the counts differ; Word says "Added" (more translated lines) or
// "Dropped" (fewer), empty when they match.
bool MissingLineCheck(int EnglishCount, int TranslatedCount, QString &Word);

} // namespace GoogleHTMLTranslateFormatter
