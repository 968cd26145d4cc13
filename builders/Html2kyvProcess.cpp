/*
 * Turns a tagged document into note text with the program's own format codes. Run cuts every line
 * into tags and text: Tag changes the state, such as formats, language, skipping and lists, and
 * Text appends to the paragraph being gathered under that state. ParagraphEnd finishes that
 * paragraph and wraps it into the output, while ThML divisions write numbered headings there
 * directly. Footnotes wait in the caller's lists until the next division or the end of the
 * document. Because text is read in the light of the tags before it, the items have to be handled
 * in document order.
 */
#include "builders/Html2kyvProcess.h"

#include "builders/Html2kyvEntities.h"
#include "builders/Html2kyvPrepare.h"
#include "builders/Html2kyvTags.h"
#include "core/Common.h"
#include "core/CommonMarkup.h"
#include "core/KyvTypes.h"
#include "core/StrPos.h"
#include "core/SuperScriptDigits.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"
#include "engine/NoteParagraph.h"
#include "notes/AutoFmtChars.h"
#include "notes/AutoFmtLists.h"
#include "notes/AutoFmtRefs.h"
#include "notes/Editrtns.h"
#include "search/GrkHeb.h"

#include <QSet>

namespace Html2kyv {

namespace {

// These numbers are compared with what TagState returns, so they must follow the numbering of the
// tag table; 0 means an unknown tag. The values from stDiv1 to stDiv7 and from stH1 to stH6 are
// also used as ranges and must stay consecutive.
enum : int {
    stA = 6, stBig = 7, stBlockquote = 8, stB = 9, stBody = 10, stBr = 11, stCenter = 12, stCitation = 13,
    stDir = 16, stDiv = 17, stDiv1 = 18, stDiv7 = 24, stEm = 26, stFn = 28, stH1 = 34, stH6 = 39, stI = 48,
    stLi = 58, stLn = 51, stNote = 56, stOl = 57, stP = 61, stPb = 62, stMapheb = 52, stHead = 33, stScripref = 68, stScripture = 69, stSmall = 70,
    stSpan = 72, stStrong = 75, stSub = 76, stSup = 77, stTbody = 80, stTitle = 85, stU = 87,
    stFont = 27, stForeign = 29, stGr = 31, stGreek = 32, stHeb = 40, stHebrew = 41, stLatin = 49, stMeta = 53,
    stPoetry = 63, stUl = 88, stDeleted = 15, stThml = 82,
};

const QString kGreekCode = QStringLiteral("\\~");
const QString kHebrewCode = QStringLiteral("\\^");
const QString kLatinCode = QStringLiteral("\\;");
// Footnotes are wrapped at this fixed width, whereas paragraphs follow the right margin set in the
// editor options.
constexpr int kFootnoteWidth = 70;

// Where a run of text may hold Unicode Greek or Hebrew (both blocks lie
// above U+036F); plain text skips the conversion.
bool mayHoldGreekOrHebrew(const QString &text)
{
    // A true result only means that a conversion is worth trying: typographic quotes and dashes
    // lie above the limit too.
    for (QChar c : text)
        if (c.unicode() > 0x36F)
            return true;
    return false;
}

// The tags that hide their contents (style sheets, scripts, editorial notes).
bool IsSkipping(int state)
{
    // These are numbers of the same tag table as the enum above, so a renumbering there has to be
    // carried over here.
    switch (state) {
    case 2: case 3: case 14: case 25: case 30: case 55: case 65: case 66: case 67: case 73: case 78: case 90:
        return true;
    default:
        return false;
    }
}

// HTML's block elements this converter has no rule for: their text never
// runs on into the text beside them.
bool IsBlockElement(const QString &command)
{
    // Tag passes the command in lower case, and the comparison is exact, so new names must be
    // added in lower case.
    static const QSet<QString> blocks = {
        "address", "article", "aside",  "caption", "dd",     "details", "dialog", "dl",
        "dt",      "fieldset", "figcaption", "figure", "footer", "form",  "header", "hgroup",
        "legend",  "main",    "menu",   "nav",     "section", "summary", "tfoot", "th",
        "thead",
    };
    return blocks.contains(command);
}

// One object serves one conversion. Run does not reset the fields, so a second Run would start
// with the counters, open formats and flags of the first. The two references must outlive the
// object.
class TInterpreter {
public:
    TInterpreter(QStringList &errors, TConversionLists &lists) : errors_(errors), lists_(lists) {}

    // Messages name the source line by its number from 1, so line and text are remembered before
    // the line is consumed. The inner loop relies on GetItem taking something off the line at each
    // call. Once stopped_ is set, the rest of the document is left unread, but the gathered
    // paragraph and footnotes are still written.
    void Run(TStringList &lines)
    {
        for (int i = 0; i < lines.Count() && !stopped_; ++i) {
            QString line = lines[i];
            sourceLine_ = i + 1;
            sourceText_ = line;
            while (!line.isEmpty() && !stopped_) {
                const QString item = GetItem(line);
                if (IsTag(item))
                    Tag(item);
                else
                    Text(item);
            }
        }
        // Text after the last paragraph tag has nothing to end it, so it is written here, before
        // the footnotes that belong below it.
        if (!paragraph_.trimmed().isEmpty())
            ParagraphEnd();
        DoFootNotes();
        // The counts are of closing tags that came without an opening one, gathered in Tag.
        for (int state = 1; state <= kTagCount; ++state)
            if (missing_[state] > 0)
                errors_ << QStringLiteral("Unmatched Html/Xml Command: <") + TagName(state) + QStringLiteral(">  Count=")
                               + QString::number(missing_[state]);
        QStringList result;
        for (const QString &line : output_) {
            const QString trimmed = StrPos::TrimRight(line);
            // A run of blank lines shrinks to one. The size test lets two blank lines stand at the
            // very top: the second arrives when the result holds a single line.
            if (trimmed.isEmpty() && result.size() > 1 && result.back().isEmpty())
                continue;
            result << trimmed;
        }
        lines.SetLines(result);
    }

private:
    void Tag(const QString &item)
    {
        // The item is taken to begin with "<" and to end with ">", and both are cut off. Entities
        // are decoded before that, so attribute values reach the handlers as plain text.
        QString text = ReplaceMetaCharacters(item);
        text = text.mid(1, text.size() - 2).trimmed();
        const bool closing = text.startsWith(u'/');
        if (closing)
            text = text.mid(1).trimmed();
        bool selfClosing = false;
        // The slash goes before the command is read, so "br/" is looked up as "br". A self-closing
        // tag then runs as an opening one, but it is kept out of the balance below because no
        // closing tag will follow.
        if (text.endsWith(u'/')) {
            selfClosing = true;
            text.chop(1);
            text = StrPos::TrimRight(text);
        }
        const QString command = text.section(u' ', 0, 0, QString::SectionSkipEmpty).toLower();
        const int state = TagState(command);
        const QString attributes = text.mid(command.size()).trimmed();
        // Text asks for this to see whether it directly follows an opening tag; any closing tag
        // resets it to 0.
        lastOpening_ = closing ? 0 : state;
        if (state > 0 && state != 5) {
            if (!closing && !selfClosing) {
                // With one b open, two closing tags take the count to 0 and then to -1. The second
                // is reported, counted as missing, and the count goes back to 0 so that later
                // pairs are judged afresh.
                ++open_[state];
            } else if (closing && --open_[state] < 0) {
                errors_ << QStringLiteral("Corrupted Html/Xml file. Missing Opening Command <") + command
                               + QStringLiteral("> for Note ") + QString::number(noteNumber_);
                open_[state] = 0;
                ++missing_[state];
            }
        }
        // Inside a hidden region of a ThML document only the tags that end
        // such regions count.
        if (thml_ && hidden_ && state != stDeleted && state != stDiv)
            return;
        if (state == 0) {
            if (!skipping_ && !lists_.undefinedCommands.contains(command))
                lists_.undefinedCommands << command;
            // A block of its own ends or begins a word, whatever its kind.
            if (IsBlockElement(command) && !paragraph_.isEmpty() && !paragraph_.endsWith(u' '))
                paragraph_ += u' ';
            return;
        }
        if (IsSkipping(state)) {
            // This is a flag and not a depth: a closing tag of this group ends the skipping,
            // however many were opened.
            skipping_ = !closing;
            return;
        }
        switch (state) {
        case stB: case stStrong: Format(0, closing); break;
        case stEm: case stI: case stScripture: Format(1, closing); break;
        case stU: Format(2, closing); break;
        case stBig: Format(4, closing); break;
        case stSmall: Format(5, closing); break;
        // An anchor turns slot 0, the bold one, off at either end. Inside a sub or sup its own
        // slot 6 is switched off and not requested, so the raised or lowered format stands alone.
        case stA:
            formats_.active[0] = false;
            if (subOrSup_)
                formats_.active[6] = false;
            else
                Format(6, closing);
            break;
        case stSub: case stSup:
            formats_.active[0] = false;
            subOrSup_ = !closing;
            Format(state == stSub ? 7 : 8, closing);
            break;
        // Only a flag is set. Paragraph puts the opening quotation mark on, and ParagraphEnd the
        // closing one, so each paragraph of a long quotation carries its own pair.
        case stBlockquote: case stCitation: blockQuotation_ = !closing; break;
        case stBody: case stTbody:
            if (closing && paragraphOpen_)
                ParagraphEnd();
            break;
        // A br starts a new paragraph just as p does, since the output knows no break within a
        // prose paragraph.
        case stBr: case stCenter: case stP: Paragraph(closing, attributes); break;
        case stOl:
            if (closing) {
                listCounter_ = -1;
            } else {
                listCounter_ = 0;
                Paragraph(false, attributes);
            }
            break;
        // The counter is -1 outside a numbered list, and items there get no label. An ol sets it
        // to 0, so its first item is labelled "1. ".
        case stLi:
            if (closing)
                ParagraphEnd();
            else if (listCounter_ >= 0)
                paragraph_ += QString::number(++listCounter_) + QStringLiteral(". ");
            break;
        case stDir: indent_ = closing ? QString() : QStringLiteral("   "); break;
        case stDeleted:
            if (thml_)
                skipping_ = hidden_ = !closing;
            break;
        case stThml:
            thml_ = true;
            dictionary_ = ReadBoolean(ScanForKeyWord(attributes, tcDictionary));
            break;
        case stDiv:
            if (thml_) {
                skipping_ = hidden_ = !closing;
            } else if (!closing) {
                footnoteDivision_ = GetModifier(ScanForKeyWord(attributes, tcClass)) == 2;
            } else if (footnoteDivision_) {
                // The note's text was gathered in paragraph_, as Paragraph does not end a footnote
                // paragraph. Its number was put in footnoteId_ by Span or by an fn tag, so it has
                // to be read before this closing tag.
                lists_.footNotes << u'{' + footnoteId_ + QStringLiteral("} ") + paragraph_.trimmed();
                paragraph_.clear();
                footnoteDivision_ = false;
            }
            break;
        case stFn:
            if (!closing) {
                // Brackets around the id are dropped: "[4]" leaves " {4}" in the text and queues
                // "{4} " with the note's text. The mark and the queued note must carry the same id
                // for a reader to find one from the other.
                footnoteId_ = ScanForKeyWord(attributes, tcId).replace(u'[', u' ').replace(u']', u' ').trimmed();
                paragraph_ = StrPos::TrimRight(paragraph_) + QStringLiteral(" {") + footnoteId_ + u'}';
                lists_.footNotes << u'{' + footnoteId_ + QStringLiteral("} ") + ScanForKeyWord(attributes, tcText);
            }
            break;
        case stNote: paragraph_ += closing ? u'}' : u'{'; break;
        case stPb: PageBreak(attributes); break;
        case stLn: LoebNumber(attributes); break;
        case stSpan: Span(closing, attributes); break;
        // Both ends clear the paragraph, so the closing tag throws away the title's text gathered
        // since the opening one.
        case stTitle: paragraph_.clear(); break;
        case stHead: mapHebrew_ = false; break;
        case stMapheb: mapHebrew_ = !closing; break;
        case stGr: case stGreek: Greek(closing, attributes); break;
        case stHeb: case stHebrew: Hebrew(closing, attributes); break;
        case stLatin:
            language_ = closing ? tlNone : tlLatin;
            paragraph_ += kLatinCode;
            break;
        case stForeign: Foreign(closing, attributes); break;
        case stFont: Font(closing, attributes); break;
        case stMeta: wordDocument_ = attributes.contains(QLatin1String("microsoft word")); break;
        case stPoetry: case stUl: Poetry(closing); break;
        case stScripref:
            if (!closing)
                Reference(ScanForKeyWord(attributes, tcPassage));
            // The passage is written from the attribute first, and the readable text between the
            // tags is then dropped so that the reference does not appear twice.
            skipping_ = !closing;
            break;
        default:
            if (state >= stH1 && state <= stH6)
                Heading(closing, attributes);
            else if (state >= stDiv1 && state <= stDiv7)
                Division(state - stDiv1, closing, attributes);
            break;
        }
    }

    void Format(int slot, bool closing) { SetState(paragraph_, formats_, language_, closing, slot); }

    void Greek(bool closing, const QString &attributes)
    {
        // The same code opens and closes the run. A run without text leaves two codes side by
        // side, which FormatForeignVerseReferences removes when the paragraph ends.
        paragraph_ += kGreekCode;
        if (closing) {
            language_ = tlNone;
            return;
        }
        language_ = tlGreek;
        const QString name = ScanForKeyWord(attributes, tcFont);
        // Without a font attribute the language decides: 3 when it is given as Greek, otherwise 1.
        // A named font must be one of these two, or it is reported and replaced by 1.
        int font = name.isEmpty() ? (GetLanguage(attributes) == tlGreek ? 3 : 1) : GetFont(attributes, tcFont, errors_);
        if (font != 1 && font != 3) {
            errors_ << QStringLiteral("Invalid Greek Font, Default KyvGrk font used. <") + name
                           + QStringLiteral("> for line ") + QString::number(sourceLine_);
            font = 1;
        }
        font_ = font;
    }

    void Hebrew(bool closing, const QString &attributes)
    {
        paragraph_ += kHebrewCode;
        if (closing) {
            language_ = tlNone;
            return;
        }
        language_ = tlHebrew;
        const QString name = ScanForKeyWord(attributes, tcFont);
        // The same rule as in Greek, with 4 for a stated Hebrew language and 2 as the fallback.
        int font = name.isEmpty() ? (GetLanguage(attributes) == tlHebrew ? 4 : 2) : GetFont(attributes, tcFont, errors_);
        if (font != 2 && font != 4) {
            errors_ << QStringLiteral("Invalid Hebrew Font, Default KyvHeb font used. <") + name
                           + QStringLiteral("> for line ") + QString::number(sourceLine_);
            font = 2;
        }
        font_ = font;
    }

    // A foreign run in Greek or Hebrew reads like those tags; any other
    // language is marked Latin.
    void Foreign(bool closing, const QString &attributes)
    {
        // A closing tag carries no attributes, so the language of the opening one is kept to
        // choose the same code at both ends.
        if (!closing)
            foreignLanguage_ = GetLanguage(attributes);
        if (foreignLanguage_ == tlGreek) {
            Greek(closing, attributes);
        } else if (foreignLanguage_ == tlHebrew) {
            Hebrew(closing, attributes);
        } else {
            language_ = closing ? tlNone : tlLatin;
            paragraph_ += kLatinCode;
        }
        if (closing)
            foreignLanguage_ = tlNone;
    }

    // A font face of the program's Greek or Hebrew (or a transliteration)
    // marks its run; the size picks the normal, large or small slot.
    void Font(bool closing, const QString &attributes)
    {
        // The code written here is kept in fontCode_ for the closing tag, which cannot tell the
        // face. A font tag that names none of the known faces leaves fontLanguage_ alone and
        // affects the size only.
        if (!closing) {
            const int font = GetFont(attributes, tcFace, errors_);
            if (font != 0) {
                if (IsHebrewFont(font)) {
                    language_ = tlHebrew;
                    fontCode_ = kHebrewCode;
                } else if (IsTransliterationFont(font)) {
                    language_ = tlNone;
                    fontCode_ = QStringLiteral("\\@");
                } else {
                    language_ = tlGreek;
                    fontCode_ = kGreekCode;
                }
                paragraph_ += fontCode_;
                font_ = font;
                fontLanguage_ = true;
            }
            // The size is seen only when it is the first attribute, and one character decides. In
            // an ordinary document "+1" gives slot 4, "2" gives 5 and "3" gives 3; in a Word
            // document "1" gives 5 and "2" gives 3.
            QChar size = u' ';
            if (attributes.startsWith(QLatin1String("size="), Qt::CaseInsensitive) && attributes.size() > 5) {
                // A quoted value ("size=\"+1\"") is read past its quote.
                size = attributes[5];
                if ((size == u'"' || size == u'\'') && attributes.size() > 6)
                    size = attributes[6];
            }
            const bool large = size >= u'4' && size <= u'6';
            if (wordDocument_)
                sizeSlot_ = size == u'1' ? 5 : large ? 4 : 3;
            else
                sizeSlot_ = size == u'+' || large ? 4 : size == u'-' || size == u'2' ? 5 : 3;
        } else if (fontLanguage_) {
            paragraph_ += fontCode_;
            language_ = tlNone;
            font_ = 0;
            fontLanguage_ = false;
        }
        // The three size slots exclude one another, so earlier requests are dropped before the new
        // one. On closing, sizeSlot_ still holds the slot chosen by the opening tag.
        for (int slot = 3; slot <= 5; ++slot)
            formats_.requested[slot] = false;
        Format(sizeSlot_, closing);
    }

    void Poetry(bool closing)
    {
        // The text before the tag is ended while poetry_ has its old value: prose before the poem
        // is still wrapped, and the poem's last lines are still split. The marker then goes out as
        // a paragraph of its own. It needs the argument at the closing end, where poetry_ is
        // already false.
        ParagraphEnd();
        paragraph_ = closing ? QStringLiteral("\\+") : QStringLiteral("\\=");
        poetry_ = !closing;
        ParagraphEnd(true);
    }

    void Paragraph(bool closing, const QString &attributes)
    {
        if (closing) {
            // Closing a footnote paragraph leaves its text in paragraph_, where the closing div
            // picks it up as the note.
            if (!footnoteParagraph_) {
                ParagraphEnd();
                paragraphOpen_ = false;
            }
            footnoteParagraph_ = false;
            return;
        }
        if (GetModifier(ScanForKeyWord(attributes, tcClass)) == 2) {
            footnoteParagraph_ = true;
            return;
        }
        // An open paragraph is ended here, so a missing closing tag does no harm to the next one.
        // If none was open, text already gathered is not ended but becomes the beginning of the
        // new paragraph.
        if (paragraphOpen_)
            ParagraphEnd();
        else
            paragraphOpen_ = true;
        if (blockQuotation_) {
            paragraph_ = QStringLiteral("   \u201C") + paragraph_.trimmed();
            indent_.clear();
        } else {
            paragraph_ = indent_ + paragraph_ + GetFontCodes(formats_, true);
        }
    }

    // A ThML document's own headings are in its divisions; an h1-h6 there is
    // a repeat and skipped, except on the title page, where it is its text.
    void Heading(bool closing, const QString &attributes)
    {
        if (!thml_)
            Paragraph(closing, attributes);
        else if (closing)
            skipping_ = false;
        else if (titlePage_)
            Paragraph(false, attributes);
        else
            skipping_ = true;
    }

    static bool ReadBoolean(const QString &value)
    {
        return value != QLatin1String("0") && value != QLatin1String("false") && value != QLatin1String("no");
    }

    void Division(int level, bool closing, const QString &attributes)
    {
        // A div1 is enough to treat the document as ThML, even when no thml tag came first.
        if (level == 0)
            thml_ = true;
        if (closing) {
            if (level == 0)
                titlePage_ = false;
            if (!paragraph_.trimmed().isEmpty())
                ParagraphEnd();
            return;
        }
        // Notes gathered so far belong to the division above, so they are written before the new
        // heading.
        DoFootNotes();
        if (level == 0) {
            // A dictionary's entries are headings without numbers; so are a
            // title page and a foreword.
            numbered_ = !dictionary_;
            const int modifier = GetModifier(ScanForKeyWord(attributes, tcId));
            if (modifier == 4) { // the index: the document ends here
                stopped_ = true;
                return;
            }
            if (modifier == 5) {
                titlePage_ = true;
                numbered_ = false;
            }
            // numbered_ holds until the next div1, so the divisions below an unnumbered one go
            // without numbers too. With modifier 1 no heading is written at all.
            if (modifier == 3)
                numbered_ = false;
            if (modifier == 1)
                return;
        }
        DoLevel(attributes, level, numbered_);
    }

    void DoLevel(const QString &attributes, int level, bool numbered)
    {
        // Take a div1, two div2 and another div1. The first gets "1." and note 1. The first div2
        // lies deeper, so it gets "1.1" and stays in note 1. The second gets "1.2" and opens note
        // 2, and the last div1 gets "2." and opens note 3.
        const int before = noteNumber_;
        if (!numbered) {
            ++noteNumber_;
        } else if (level > currentLevel_) {
            // A skipped level is counted as if it had been there: a div3 straight under the first
            // div1 becomes "1.1.1" and not "1.0.1".
            for (int l = currentLevel_ + 1; l < level; ++l)
                ++levels_[l];
            levels_[level] = 1;
        } else {
            for (int l = level + 1; l < 7; ++l)
                levels_[l] = 0;
            ++levels_[level];
            ++noteNumber_;
        }
        currentLevel_ = level;
        const QString title = FormatTitle(attributes, level, numbered);
        // The index entry keeps the title's indent of three blanks a level and pads the note
        // number to five digits, as in "00002    1.2 Title". The heading in the text is trimmed.
        lists_.bookIndex << QStringLiteral("%1 ").arg(noteNumber_, 5, 10, QLatin1Char('0')) + title;
        // A "$$$" line is written only when the note number has changed. A first subdivision gets
        // a blank line instead and so stays in its parent's note.
        output_ << (noteNumber_ != before ? QStringLiteral("$$$ ") + QString::number(noteNumber_) : QString());
        output_ << QStringLiteral("\\\\") + title.trimmed() + QStringLiteral("\\\\");
    }

    QString FormatTitle(const QString &attributes, int level, bool numbered) const
    {
        const QString title = ScanForKeyWord(attributes, tcTitle);
        if (!numbered)
            return title;
        QString number;
        for (int l = 0; l <= level; ++l)
            number += QString::number(levels_[l]) + u'.';
        // The length test leaves "1." its point and takes the last one from "1.2.".
        if (number.size() > 2)
            number.chop(1);
        return QString(3 * level, u' ') + number + u' ' + title;
    }

    void PageBreak(const QString &attributes)
    {
        const QString n = ScanForKeyWord(attributes, tcN);
        // After n="12" a page break without a number becomes 13. A number such as "xii" is shown
        // as it is and sets the counter to -1, so a following break without one shows 0.
        QString number = n.isEmpty() ? QString::number(pageCounter_ + 1) : n;
        bool numeric = false;
        const int value = number.toInt(&numeric);
        pageCounter_ = numeric ? value : -1;
        paragraph_ += QStringLiteral(" \\!\\@[p") + number + QStringLiteral("]\\@\\! ");
    }

    // A passage of a scripref tag as a link in braces; the tag's own text
    // is skipped. A passage that names no verse is kept, marked "???".
    void Reference(const QString &passage)
    {
        QString reference;
        // Without a Bible to look in, every passage stays as written.
        if (lists_.associatedBible >= 0 && BibleFil::BibleCtl) {
            try {
                // The table is loaded at the first passage that needs it and then kept for the
                // rest of the document.
                if (!replacementsLoaded_) {
                    AutoFmt::LoadBookNameReplacements(VSN, lists_.associatedBible, replacements_);
                    replacementsLoaded_ = true;
                }
                reference = AutoFmt::FormatPassage(passage, lists_.associatedBible, AutoFmt::GetAssociatedApocrypha(),
                                                   replacements_, mapHebrew_);
            } catch (const std::exception &) {
                reference.clear();
            }
        }
        if (reference.isEmpty()) {
            // It may be a passage of the apocrypha that the Bible has none of.
            if (lists_.associatedBible >= 0 && BibleFil::BibleCtl)
                AutoFmt::AutoFormatApocryphaCheck();
            reference = passage + QStringLiteral("???");
        }
        paragraph_ += QStringLiteral(" {\\\\") + reference + QStringLiteral("\\\\} ");
    }

    void LoebNumber(const QString &attributes)
    {
        ++lists_.loebCounter;
        const QString id = ScanForKeyWord(attributes, tcId);
        if (!id.isEmpty()) {
            bool numeric = false;
            const int value = id.toInt(&numeric);
            if (!numeric) {
                errors_ << QStringLiteral("Invalid Loeb Number. <") + id + u'>';
            } else {
                // The counter already holds the expected number. After 4 an id of 7 is reported
                // against 5, yet 7 is printed and counting goes on from there. An id of 0 is no
                // error and prints nothing, and any number may come first.
                if (value != lists_.loebCounter && value != 0 && lists_.loebCounter != 1)
                    errors_ << QStringLiteral("Sequence Error in Loeb Numbers. <") + id + u'>';
                lists_.loebCounter = value;
            }
        }
        if (lists_.loebCounter != 0)
            paragraph_ = StrPos::TrimRight(paragraph_) + QStringLiteral(" \\!\\@(") + QString::number(lists_.loebCounter)
                         + QStringLiteral(")\\@\\!");
    }

    void Span(bool closing, const QString &attributes)
    {
        skipping_ = false;
        if (!closing) {
            ++spanDepth_;
            // The depth of the span that turned the format on is remembered, and -1 means none. A
            // span nested inside it closes at a greater depth, so it does not end the format too
            // early.
            if (attributes.contains(QLatin1String("color:red")) && redDepth_ < 0) {
                Format(2, false);
                redDepth_ = spanDepth_;
            }
            if (attributes.contains(QLatin1String("uppercase")) && upperDepth_ < 0)
                upperDepth_ = spanDepth_;
            if (GetModifier(ScanForKeyWord(attributes, tcClass)) == 6) {
                footnoteNumber_ = true;
                paragraph_.clear();
            }
            return;
        }
        if (spanDepth_ == redDepth_) {
            Format(2, true);
            redDepth_ = -1;
        }
        if (spanDepth_ == upperDepth_)
            upperDepth_ = -1;
        // Between the tags of a footnote number paragraph_ holds nothing but that number. It is
        // moved to footnoteId_, "[1]" becoming "1", and cleared so that the note's own text starts
        // fresh.
        if (footnoteNumber_) {
            footnoteId_ = QString(paragraph_).replace(u'.', u' ').replace(u'[', u' ').replace(u']', u' ').trimmed();
            paragraph_.clear();
            footnoteNumber_ = false;
        }
        --spanDepth_;
    }

    void Text(const QString &item)
    {
        if (skipping_)
            return;
        // Entities are decoded first, so that spacing characters written as entities are removed
        // as well.
        QString text = DeleteUnneededUnicodeCharacters(ReplaceMetaCharacters(item));
        if (mayHoldGreekOrHebrew(text)) {
            const QString context = QStringLiteral("HtmlToKyv.ProcessHtml <") + sourceText_ + QStringLiteral("> at ")
                                    + QString::number(sourceLine_);
            text = GrkHeb::ConvertUnicodeToKyvHebrew(GrkHeb::ConvertUnicodeToKyvGreek(text, context), context);
        }
        if (upperDepth_ >= 0)
            text = text.toUpper();
        if (text.isEmpty())
            return;
        // Text right after an anchor or a sup opening is mostly a note mark: "[12]" becomes " 12",
        // with one blank to keep it off the word before.
        if (lastOpening_ == stA || lastOpening_ == stSup) {
            for (QChar c : {QChar(u'('), QChar(u')'), QChar(u'['), QChar(u']')})
                text.replace(c, u' ');
            text = u' ' + text.trimmed();
        }
        // Leading blanks go before the format codes, so that the codes stand directly at the first
        // word.
        qsizetype lead = 0;
        while (lead < text.size() && text[lead] == u' ')
            ++lead;
        paragraph_ += text.left(lead) + GetFontCodes(formats_, false) + text.mid(lead);
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (formats_.active[slot])
                formats_.count[slot] += int(text.size());
    }

    // Ends the paragraph: its formats closed, its references and raised
    // digits made, its number in small italics, then wrapped into the output
    // with the indent its kind takes (a poetry line is split at its line
    // breaks instead).
    void ParagraphEnd(bool poetryMarker = false)
    {
        if (blockQuotation_ && !paragraph_.isEmpty())
            paragraph_ = StrPos::TrimRight(paragraph_) + u'\u201D';
        paragraph_ += GetFontCodes(formats_, true);
        QString formatted;
        // The references are joined first, while the raised verses still stand between their "{+"
        // and "+}" marks.
        UniCode::FormatSuperScriptDigits(FormatForeignVerseReferences(paragraph_), formatted);
        paragraph_ = formatted;
        paragraph_.replace(QStringLiteral("-\u2014"), QStringLiteral("\u2014"));
        paragraph_.replace(QStringLiteral("\u2014-"), QStringLiteral("\u2014"));
        paragraph_.replace(QStringLiteral(" \u2019"), QStringLiteral(" \u2018"));
        // Blanks and parentheses are moved out of the braces first, which can double the blanks
        // around them; the last two steps take the extra ones away. "word {(3)} next" passes
        // through "word  {3}  next" and ends as "word {3} next".
        paragraph_.replace(QStringLiteral("{ "), QStringLiteral(" {"));
        paragraph_.replace(QStringLiteral("{("), QStringLiteral(" {"));
        paragraph_.replace(QStringLiteral(")}"), QStringLiteral("} "));
        paragraph_.replace(QStringLiteral("  {"), QStringLiteral(" {"));
        paragraph_.replace(QStringLiteral("}  "), QStringLiteral("} "));
        paragraph_ = StrPos::TrimRight(paragraph_);
        // An empty paragraph writes nothing, not even a separating line, so callers may end a
        // paragraph without checking for text.
        if (paragraph_.isEmpty())
            return;
        if (!output_.isEmpty() && !output_.back().isEmpty() && !paragraph_.startsWith(QLatin1String("\\&")))
            output_ << QString();
        QString text = paragraph_;
        paragraph_.clear();
        const QString trimmed = StrPos::TrimLeft(text);
        const QString first = trimmed.section(u' ', 0, 0);
        // "3. Text" becomes "\!\@3.\@\! Text", and blanks before the number are lost. The length
        // test keeps a lone point from being taken for a number.
        if (first.size() > 1 && first.endsWith(u'.') && UniCode::IsNumber(first.chopped(1)))
            text = QStringLiteral("\\!\\@") + first + QStringLiteral("\\@\\!") + trimmed.mid(first.size());
        if (poetry_ || poetryMarker) {
            if (canLookUpReferences())
                text = AutoFmt::HyperTextVerses(text, lists_.associatedBible, VSN, lists_.associatedBible, 0, mapHebrew_);
            // DEL stands for a line break inside the paragraph. Verse is split there and goes out
            // unwrapped, while prose further down gets a blank in its place.
            output_ << text.split(QChar(0x7F));
            return;
        }
        QString hang;
        text = HangingIndent(text, hang);
        text.replace(QChar(0x7F), u' ');
        Wrap(text, hang, KyvTypes::Opt.EditorRightMargin, canLookUpReferences());
    }

    // The paragraph's text as it is wrapped, Hang the blanks its later lines
    // begin with: a block quotation hangs by five, a list label by its own
    // width, a footnote by three (its text in small print).
    QString HangingIndent(const QString &text, QString &hang) const
    {
        TStringList one;
        one.Add(text);
        const QString trimmed = StrPos::TrimLeft(text);
        const QString first = trimmed.section(u' ', 0, 0);
        if (NoteParagraph::IsBlockQuoteParagraph(one, 0)) {
            hang = QString(5, u' ');
            return QStringLiteral("   ") + trimmed;
        }
        if (NoteParagraph::NoteHangingIndentCheck(first)) {
            // The hang is the leading blanks, the label and one blank: two blanks and "a)" give 2
            // + 2 + 1 = 5, so later lines stand under the text and not under the label.
            hang = QString(text.size() - trimmed.size() + first.size() + 1, u' ');
            return text;
        }
        if (Common::IsFootNoteMarkerInNote(first)) {
            hang = QStringLiteral("   ");
            return QStringLiteral("   ") + SmallFootnoteText(trimmed, first);
        }
        return trimmed;
    }

    static QString SmallFootnoteText(const QString &text, const QString &marker)
    {
        // "\!" both opens and closes small print, so a pair around text that already holds one
        // would be ended by the inner code. Such text is left alone.
        if (text.contains(QLatin1String("\\!")))
            return text;
        const QString rest = text.mid(marker.size()).trimmed();
        return rest.isEmpty() ? text : marker + QStringLiteral(" \\!") + rest + QStringLiteral("\\!");
    }

    bool canLookUpReferences() const { return lists_.associatedBible >= 0 && BibleFil::BibleCtl; }

    // The paragraph wrapped at Width into the output, the later lines
    // indented by Hang.
    void Wrap(QString text, const QString &hang, int width, bool references)
    {
        TStringList wrapped;
        QStringList messages;
        if (!BibleFil::BibleCtl) {
            // No module catalogue to read the text's references and modules
            // in (a bare conversion): broken at blanks only.
            const QStringList parts = Common::WrapLine(text, qMax(2, width - int(hang.size()) + 1)).split(QStringLiteral("\r\n"));
            for (qsizetype i = 0; i < parts.size(); ++i)
                output_ << (i == 0 ? parts[i] : hang + parts[i]);
            return;
        }
        try {
            Editrtns::FormatParagraph(text, hang, wrapped, 0, width, lists_.associatedBible, references, VSN,
                                      lists_.associatedBible, 0, 0, mapHebrew_, messages);
        } catch (const std::exception &) {
            // A paragraph the formatter cannot take stays one line.
            wrapped.Clear();
            wrapped.Add(text);
        }
        output_ << wrapped.ToQStringList();
        errors_ << messages;
    }

    void DoFootNotes()
    {
        if (lists_.footNotes.isEmpty())
            return;
        output_ << QString();
        for (const QString &note : std::as_const(lists_.footNotes)) {
            QString text = StrPos::TrimLeft(note);
            const QString first = text.section(u' ', 0, 0);
            if (Common::IsFootNoteMarkerInNote(first))
                text = SmallFootnoteText(text, first);
            text.replace(QChar(0x7F), u' ');
            // References are not looked up in notes, and every line of a note is indented by three
            // blanks.
            Wrap(QStringLiteral("   ") + text, QStringLiteral("   "), kFootnoteWidth, false);
        }
        // Emptied so that the next division or the end of the document does not write the same
        // notes again.
        lists_.footNotes.clear();
    }

    QStringList &errors_;
    TConversionLists &lists_;
    QStringList output_;
    QString paragraph_, indent_, footnoteId_;
    TFormatSlots formats_;
    // Both arrays are indexed by tag state, which runs from 1 to kTagCount; element 0 is not used.
    int open_[kTagCount + 1] = {}, missing_[kTagCount + 1] = {};
    int levels_[7] = {}, currentLevel_ = 0, noteNumber_ = 0;
    int listCounter_ = -1, pageCounter_ = 0, lastOpening_ = 0;
    int spanDepth_ = 0, redDepth_ = -1, upperDepth_ = -1;
    AutoFmt::TBookNameReplacements replacements_;
    bool replacementsLoaded_ = false, mapHebrew_ = false;
    TThmlLanguage language_ = tlNone, foreignLanguage_ = tlNone;
    QString fontCode_, sourceText_;
    int font_ = 0, sizeSlot_ = 3, sourceLine_ = 0;
    bool fontLanguage_ = false, wordDocument_ = false, poetry_ = false;
    // skipping_ drops text while tags go on working; hidden_, further down, also stops nearly all
    // tags in a ThML document.
    bool skipping_ = false, paragraphOpen_ = false, blockQuotation_ = false, footnoteParagraph_ = false;
    bool footnoteDivision_ = false, footnoteNumber_ = false, subOrSup_ = false, stopped_ = false;
    bool thml_ = false, hidden_ = false, titlePage_ = false, dictionary_ = false, numbered_ = true;
};

} // namespace

void ProcessHtml(TStringList &lines, QStringList &errors, TConversionLists &lists)
{
    // A new interpreter for each call means that only errors and lists carry anything from one
    // document to the next.
    TInterpreter(errors, lists).Run(lines);
}

} // namespace Html2kyv
