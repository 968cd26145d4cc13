#pragma once
// What the auto-format driver and the editor's commands call in units that
// are not built yet or that link this library (the note-set builders), as
// named hooks (core/Services.h). Every stand-in leaves the text as it is or
// answers "no", so a note is formatted by the rules this library holds.
#include "core/KyvTypes.h"
#include "core/Services.h"

#include <QString>
#include <QStringList>

class TStringList;

namespace AutoFmt {

struct TAutoFormatHooks {
    // ---- the HTML and poetry converters of the note-set builders
    Services::THook<bool(const TStringList &Lines)> IsHTML{"Html2kyv.IsHTML",
                                                          [](const TStringList &) { return false; }};
    // Converts an HTML note into markup; one line of Errors per code or
    // command it could not convert.
    Services::THook<void(TStringList &Lines, QStringList &Errors, TNotePtr AssociatedBible)> ConvertHtml2KyvRoutine{
        "Html2kyv.ConvertHtml2KyvRoutine"};
    Services::THook<void(TStringList &Lines)> CreatePoetryFormat{"CreatePoetry.CreatePoetryFormat"};
    // Every "$$" or numbered paragraph line renumbered from Start.
    Services::THook<void(QStringList &Lines, int Start)> AddParagraphNumbers{"ParagraphNumbers.AddParagraphNumbers"};

    // ---- the sermon collection's formatter
    // Old English words of a note of (NoteType, NotePtr) modernised, with the
    // skip list of that set; with Flag the changes are marked. True when
    // anything changed.
    Services::THook<bool(TNoteType NoteType, TNotePtr NotePtr, QStringList &Lines, bool Flag)> UpdateOldEnglish{
        "FormatSermons.UpdateOldEnglish", [](TNoteType, TNotePtr, QStringList &, bool) { return false; }};

    // ---- the original-language tools (analytical modules)
    // The interlinear of the verse is laid out already; the stand-in says so.
    Services::THook<bool(const QStringList &Lines)> IsInterlinearFormatted{
        "LangTools.IsInterlinearFormatted", [](const QStringList &) { return true; }};
    // Auto Format of an analytical verse: its interlinear laid out and its
    // ASCII forms converted, in Lines.
    Services::THook<void(TWorkSpace &WorkSpace, QStringList &Lines)> AutoFormatInterlinear{
        "LangTools.AutoFormatInterlinear"};
    // The footnotes of an analytical verse: true with the row, column (both
    // from 0) and message of the first error; the stand-in finds none.
    Services::THook<bool(const QStringList &Lines, int &Row, int &Column, QString &Message)> CheckAnalyticalFootnotes{
        "LangTools.CheckAnalyticalFootnotes", [](const QStringList &, int &, int &, QString &) { return false; }};

    // In a Strong's note set every zero Strong's number goes with the word
    // before it (New Testament numbering when NewTestament); other notes,
    // and the stand-in, leave Lines as they are.
    Services::THook<void(QStringList &Lines, bool NewTestament)> DeleteZeroStrongsNumbers{
        "LangTools.DeleteZeroStrongsNumbers"};

    // The edited analytical verse Lines compared with note Verse of the
    // reference module: true when they match (or there is nothing to compare
    // with); otherwise the reference lines, marked at the first difference,
    // are appended to Lines. The stand-in finds them matching.
    Services::THook<bool(QStringList &Lines, int Verse)> AnalyticalParsingsCompare{
        "LangTools.AnalyticalParsingsCompare", [](QStringList &, int) { return true; }};

    // ---- the screen
    // The busy cursor on (true) and off again.
    Services::THook<void(bool Busy)> BusyCursor{"Screen.BusyCursor"};
};

TAutoFormatHooks &AutoFormatHooks();

} // namespace AutoFmt
