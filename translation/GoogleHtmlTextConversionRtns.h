#pragma once
// Text-level routines of the HTML and caption translation jobs (unit
// GoogleHtmlTextConversionRtns): SubRip caption files to HTML paragraphs and
// back with the English timing, the timing-mark list, word counts and the
// request limit, request-sized text segments and their join, and the checks
// of translated text (Spanish marks, spaces at punctuation, caption word
// order, the debug tag). Messages go to the workbench's publisher log.
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

namespace GoogleHtmlTextConversionRtns {

// Limits of a closed caption: at most two lines of at most 42 characters.
constexpr int ClosedCaptionLineLimit = 42;
// The largest request the basic service takes.
constexpr int MaximumWordsPerRequest = 4750;
// Segment numbers have three digits; segment 0 is the count list.
constexpr int MaximumSegments = 999;

// True when the caption breaks a limit, with Message saying which. The text
// after a first "???" is not looked at; an article start line is never too
// long.
bool IsClosedCaptionTextTooLong(const QString &Text, QString &Message);

// ---- line classes
// A text line; in closed-caption mode caption numbers and timing lines are
// not text.
bool IsTextToCheckEx(const QString &Text);
// Holds "-->" or its translated form "—>".
bool IsClosedCaptionTimingMark(const QString &Text);
// An HTML command line or a timing line.
bool IsControlLine(const QString &Text);

// ---- caption files
bool ClosedCaptionCleanupBeforeTranslation(const QString &Folder, const QString &Language);
// The English caption files of Folder ("*.srt" without Language in the
// name), sorted by name.
QStringList GetClosedCaptionFilesToTranslate(const QString &Folder, const QString &Language);
void FormatClosedCaptionTextIntoSingleLine(TStringList &Lines);
bool ExtractEnglishTextFromClosedCaptionFile(const TStringList &Lines, TStringList &Text);
bool ExtractTimingMarksFromClosedCaptionFile(const TStringList &Lines, TStringList &Marks, const QString &FileName);
void ClosedCaptionTextToHTML(const TStringList &Text, TStringList &Html);
bool ConvertClosedCaptionFilesToHTML(const QString &Folder, const QString &Language);
// The translated caption file name of English caption file FileName.
QString TranslatedClosedCaptionFileName(const QString &Folder, const QString &FileName, const QString &Language,
                                        bool Debug);
bool ConvertHTMLToClosedCaption(const TStringList &Html, const QString &FileName, const QString &Language,
                                const QString &Folder);
bool LoadTimingMarks(TStringList &Marks, const QString &Path);
// " «" + time + "»" of item N (from 1), or empty.
QString GetTimingMark(const TStringList &Marks, int N);

// ---- words and the request limit
int CountWords(const QString &Text);
int CountWords(const TStringList &Lines);
int CalculateWordCount(const TStringList &Lines, TStringList &Counts, const QString &FileName);
int SetMaximumNumberOfWordsForBasicGoogleTranslate(const QString &Text = QString());

// ---- text segments for the basic service
QString FileNameBeforeGoogleTranslate(const QString &FileName, int Segment);
QString FileNameAfterGoogleTranslate(const QString &FileName, const QString &Language, int Segment);
// Folder + name + "." + Language + extension.
QString JoinedTranslationFileName(const QString &FileName, const QString &Language);
void HTMLToText(const TStringList &Html, TStringList &Text);
void TextToHTML(const TStringList &Text, TStringList &Html);
bool SplitTextBeforeGoogleTranslate(const TStringList &Html, const QString &FileName, const QString &Language);
bool JoinTextAfterGoogleTranslate(const TStringList &Html, const QString &FileName, const QString &Language);
// True when the last two text lines of the translation equal the English
// ones: the service stopped translating there.
bool IsTranslationLimitExceded(const TStringList &English, const TStringList &Translated, const QString &FileName);

// ---- checks of translated text
bool CheckForBalancedSpanishPunctuation(TStringList &Lines, const QString &FileName);
bool CheckForBalancedSpanishPunctuation(TStringList &Lines, QChar Opening, QChar Closing, const QString &FileName);
bool IsCheckForBalancedSpanishPunctuation(const QString &Text);
void FixOrphanPunctuation(TStringList &Lines);
bool CheckClosedCaptionFormat(const QString &English, const QString &Translated, QStringList &Messages);
QString AddTag(const QString &English, const QString &Translated, int Index);
// Position of the debug tag from 0; -1 when there is none.
int FindTag(const QString &Text);
bool IsTag(const QString &Text);

} // namespace GoogleHtmlTextConversionRtns
