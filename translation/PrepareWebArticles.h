#pragma once
// Web articles as one translation job (unit PrepareWebPagesForTranslation).
// The pages of the work folder are cleaned and combined into one English
// HTML file, each behind a marker line "<p>0123456789 "name"</p>", with the
// index "Articles.Txt" (per article: "stem" and the combined file's line at
// which it begins). After publication the translated combined file is cut
// back into one stem.Language.html per article. While the translator works,
// the status line names the article of the current item.
#include "core/KyvTypes.h"
#include "platform/StringList.h"

#include <QString>

namespace PrepareWebPagesForTranslation {

// The setting ([Registry] of User.Ini) holding the four-character prefix of
// pages that are not articles; empty: every page is an article.
inline const QString ExcludedPrefixKey = QStringLiteral("WebArticleExcludedPrefix");
QString ExcludedPrefix();

// The abbreviation before its first "."; empty (logged) without one.
QString GetEnglishModuleAbr(const QString &ModuleAbr);
// The name an article start line carries.
QString GetArticleName(const QString &Line);

bool PrepareWebArticlesForTranslation(const QString &ModuleAbr, const QString &Folder, const QString &Language);
// True when every page was valid and at least one was found.
bool PrepareWebArticles(const QString &ModuleAbr, const QString &EnglishAbr, const QString &Folder,
                        const QString &Language);
// Cleans one page and puts its marker line in front.
void FormatWebArticle(TStringList &Lines, const QString &FileName);
// The comments removed, line ends inside them included. An opener without
// a closing "-->" stays as text and is logged.
int DeleteWebComments(TStringList &Lines);
// The content of every style element removed (the elements stay); the
// number of style sheets removed.
int DeleteStyleSheets(TStringList &Lines);
// The embedded video blocks removed.
int DeleteVideoes(TStringList &Lines);
// True in closed-caption mode, else when the page names the office suite's
// HTML writer (or ours) as its generator. Tag and attribute names are read
// in any letter case, and the office suite's successor, whose writer is the
// same, counts as the suite.
bool IsValidHTMLFileForTranslation(const TStringList &Lines);
// A page as UTF-8. A file of two bytes or fewer gives true and no lines.
bool LoadFromFileUTF8String(TStringList &Lines, const QString &FileName);
// Folder holds the combined file and "Articles.Txt".
bool IsWebArticles(const QString &ModuleAbr, const QString &Folder);
// True when every article was written.
bool ExtractWebArticlesAfterTranslation(const QString &ModuleAbr, const QString &Folder, const QString &Language);
// An article name may name a file in the job's folder only: no folder part,
// no "..", no drive and no absolute path.
bool IsSafeArticleName(const QString &Name);

// ---- the status line
void GetArticleNameForItemNumberInitial(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr);
// "<name percent%> " for the article holding CurrentItem, or empty.
QString GetArticleNameForItemNumber(int CurrentItem, int LastItem);
void GetArticleNameForItemNumberFinal();
// The article list as the status line reads it (tests).
void SetArticleList(const QStringList &Lines);

} // namespace PrepareWebPagesForTranslation
