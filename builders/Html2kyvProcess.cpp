#include "builders/Html2kyvProcess.h"

#include "builders/Html2kyvEntities.h"
#include "builders/Html2kyvPrepare.h"
#include "builders/Html2kyvTags.h"
#include "core/StrPos.h"
#include "core/SuperScriptDigits.h"
#include "engine/BibleFil.h"
#include "notes/AutoFmtChars.h"
#include "notes/AutoFmtLists.h"
#include "notes/AutoFmtRefs.h"

namespace Html2kyv {

namespace {

enum : int {
    stA = 6, stBig = 7, stBlockquote = 8, stB = 9, stBody = 10, stBr = 11, stCenter = 12, stCitation = 13,
    stDir = 16, stDiv = 17, stDiv1 = 18, stDiv7 = 24, stEm = 26, stFn = 28, stH1 = 34, stH6 = 39, stI = 48,
    stLi = 58, stLn = 51, stNote = 56, stOl = 57, stP = 61, stPb = 62, stMapheb = 52, stHead = 33, stScripref = 68, stScripture = 69, stSmall = 70,
    stSpan = 72, stStrong = 75, stSub = 76, stSup = 77, stTbody = 80, stTitle = 85, stU = 87,
};

// The tags that hide their contents (style sheets, scripts, editorial notes).
bool IsSkipping(int state)
{
    switch (state) {
    case 2: case 3: case 14: case 25: case 30: case 55: case 65: case 66: case 67: case 73: case 78: case 90:
        return true;
    default:
        return false;
    }
}

class TInterpreter {
public:
    TInterpreter(QStringList &errors, TConversionLists &lists) : errors_(errors), lists_(lists) {}

    void Run(TStringList &lines)
    {
        for (int i = 0; i < lines.Count() && !stopped_; ++i) {
            QString line = lines[i];
            while (!line.isEmpty() && !stopped_) {
                const QString item = GetItem(line);
                if (IsTag(item))
                    Tag(item);
                else
                    Text(item);
            }
        }
        if (!paragraph_.trimmed().isEmpty())
            ParagraphEnd();
        DoFootNotes();
        for (int state = 1; state <= kTagCount; ++state)
            if (missing_[state] > 0)
                errors_ << QStringLiteral("Unmatched Html/Xml Command: <") + TagName(state) + QStringLiteral(">  Count=")
                               + QString::number(missing_[state]);
        QStringList result;
        for (const QString &line : output_) {
            const QString trimmed = StrPos::TrimRight(line);
            if (trimmed.isEmpty() && result.size() > 1 && result.back().isEmpty())
                continue;
            result << trimmed;
        }
        lines.SetLines(result);
    }

private:
    void Tag(const QString &item)
    {
        QString text = ReplaceMetaCharacters(item);
        text = text.mid(1, text.size() - 2).trimmed();
        const bool closing = text.startsWith(u'/');
        if (closing)
            text = text.mid(1).trimmed();
        bool selfClosing = false;
        if (text.endsWith(u'/')) {
            selfClosing = true;
            text.chop(1);
            text = StrPos::TrimRight(text);
        }
        const QString command = text.section(u' ', 0, 0, QString::SectionSkipEmpty).toLower();
        const int state = TagState(command);
        const QString attributes = text.mid(command.size()).trimmed();
        lastOpening_ = closing ? 0 : state;
        if (state > 0 && state != 5) {
            if (!closing && !selfClosing) {
                ++open_[state];
            } else if (closing && --open_[state] < 0) {
                errors_ << QStringLiteral("Corrupted Html/Xml file. Missing Opening Command <") + command
                               + QStringLiteral("> for Note ") + QString::number(noteNumber_);
                open_[state] = 0;
                ++missing_[state];
            }
        }
        if (state == 0) {
            if (!skipping_ && !lists_.undefinedCommands.contains(command))
                lists_.undefinedCommands << command;
            return;
        }
        if (IsSkipping(state)) {
            skipping_ = !closing;
            return;
        }
        switch (state) {
        case stB: case stStrong: Format(0, closing); break;
        case stEm: case stI: case stScripture: Format(1, closing); break;
        case stU: Format(2, closing); break;
        case stBig: Format(4, closing); break;
        case stSmall: Format(5, closing); break;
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
        case stBlockquote: case stCitation: blockQuotation_ = !closing; break;
        case stBody: case stTbody:
            if (closing && paragraphOpen_)
                ParagraphEnd();
            break;
        case stBr: case stCenter: case stP: Paragraph(closing, attributes); break;
        case stOl:
            if (closing) {
                listCounter_ = -1;
            } else {
                listCounter_ = 0;
                Paragraph(false, attributes);
            }
            break;
        case stLi:
            if (closing)
                ParagraphEnd();
            else if (listCounter_ >= 0)
                paragraph_ += QString::number(++listCounter_) + QStringLiteral(". ");
            break;
        case stDir: indent_ = closing ? QString() : QStringLiteral("   "); break;
        case stDiv:
            if (!closing) {
                footnoteDivision_ = GetModifier(ScanForKeyWord(attributes, tcClass)) == 2;
            } else if (footnoteDivision_) {
                lists_.footNotes << u'{' + footnoteId_ + QStringLiteral("} ") + paragraph_.trimmed();
                paragraph_.clear();
                footnoteDivision_ = false;
            }
            break;
        case stFn:
            if (!closing) {
                footnoteId_ = ScanForKeyWord(attributes, tcId).replace(u'[', u' ').replace(u']', u' ').trimmed();
                paragraph_ = StrPos::TrimRight(paragraph_) + QStringLiteral(" {") + footnoteId_ + u'}';
                lists_.footNotes << u'{' + footnoteId_ + QStringLiteral("} ") + ScanForKeyWord(attributes, tcText);
            }
            break;
        case stNote: paragraph_ += closing ? u'}' : u'{'; break;
        case stPb: PageBreak(attributes); break;
        case stLn: LoebNumber(attributes); break;
        case stSpan: Span(closing, attributes); break;
        case stTitle: paragraph_.clear(); break;
        case stHead: mapHebrew_ = false; break;
        case stMapheb: mapHebrew_ = !closing; break;
        case stScripref:
            if (!closing)
                Reference(ScanForKeyWord(attributes, tcPassage));
            skipping_ = !closing;
            break;
        default:
            if (state >= stH1 && state <= stH6)
                Paragraph(closing, attributes);
            else if (state >= stDiv1 && state <= stDiv7)
                Division(state - stDiv1, closing, attributes);
            break;
        }
    }

    void Format(int slot, bool closing) { SetState(paragraph_, formats_, tlNone, closing, slot); }

    void Paragraph(bool closing, const QString &attributes)
    {
        if (closing) {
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

    void Division(int level, bool closing, const QString &attributes)
    {
        if (closing) {
            if (!paragraph_.trimmed().isEmpty())
                ParagraphEnd();
            return;
        }
        DoFootNotes();
        bool numbered = true;
        if (level == 0) {
            const int modifier = GetModifier(ScanForKeyWord(attributes, tcId));
            if (modifier == 4) { // the index: the document ends here
                stopped_ = true;
                return;
            }
            if (modifier == 1)
                return;
            numbered = modifier != 3 && modifier != 5;
        }
        DoLevel(attributes, level, numbered);
    }

    void DoLevel(const QString &attributes, int level, bool numbered)
    {
        const int before = noteNumber_;
        if (!numbered) {
            ++noteNumber_;
        } else if (level > currentLevel_) {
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
        lists_.bookIndex << QStringLiteral("%1 ").arg(noteNumber_, 5, 10, QLatin1Char('0')) + title;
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
        if (number.size() > 2)
            number.chop(1);
        return QString(3 * level, u' ') + number + u' ' + title;
    }

    void PageBreak(const QString &attributes)
    {
        const QString n = ScanForKeyWord(attributes, tcN);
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
        if (reference.isEmpty())
            reference = passage + QStringLiteral("???");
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
        QString text = DeleteUnneededUnicodeCharacters(ReplaceMetaCharacters(item));
        if (upperDepth_ >= 0)
            text = text.toUpper();
        if (text.isEmpty())
            return;
        if (lastOpening_ == stA || lastOpening_ == stSup) {
            for (QChar c : {QChar(u'('), QChar(u')'), QChar(u'['), QChar(u']')})
                text.replace(c, u' ');
            text = u' ' + text.trimmed();
        }
        qsizetype lead = 0;
        while (lead < text.size() && text[lead] == u' ')
            ++lead;
        paragraph_ += text.left(lead) + GetFontCodes(formats_, false) + text.mid(lead);
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (formats_.active[slot])
                formats_.count[slot] += int(text.size());
    }

    void ParagraphEnd()
    {
        if (blockQuotation_ && !paragraph_.isEmpty())
            paragraph_ = StrPos::TrimRight(paragraph_) + u'\u201D';
        paragraph_ += GetFontCodes(formats_, true);
        QString formatted;
        UniCode::FormatSuperScriptDigits(paragraph_, formatted);
        paragraph_ = formatted;
        paragraph_.replace(QStringLiteral("-\u2014"), QStringLiteral("\u2014"));
        paragraph_.replace(QStringLiteral("\u2014-"), QStringLiteral("\u2014"));
        paragraph_.replace(QStringLiteral(" \u2019"), QStringLiteral(" \u2018"));
        paragraph_.replace(QStringLiteral("{ "), QStringLiteral(" {"));
        paragraph_.replace(QStringLiteral("{("), QStringLiteral(" {"));
        paragraph_.replace(QStringLiteral(")}"), QStringLiteral("} "));
        paragraph_.replace(QStringLiteral("  {"), QStringLiteral(" {"));
        paragraph_.replace(QStringLiteral("}  "), QStringLiteral("} "));
        paragraph_ = StrPos::TrimRight(paragraph_);
        if (paragraph_.isEmpty())
            return;
        if (!output_.isEmpty() && !output_.back().isEmpty() && !paragraph_.startsWith(QLatin1String("\\&")))
            output_ << QString();
        QString text = StrPos::TrimLeft(paragraph_);
        const QString first = text.section(u' ', 0, 0);
        if (first.size() > 1 && first.endsWith(u'.') && first.chopped(1).toInt() > 0)
            text = QStringLiteral("\\!\\@") + first + QStringLiteral("\\@\\!") + text.mid(first.size());
        text.replace(QChar(0x7F), u' ');
        output_ << text;
        paragraph_.clear();
    }

    void DoFootNotes()
    {
        if (lists_.footNotes.isEmpty())
            return;
        output_ << QString();
        for (const QString &note : std::as_const(lists_.footNotes))
            output_ << QStringLiteral("   ") + StrPos::TrimLeft(note).replace(QChar(0x7F), u' ');
        lists_.footNotes.clear();
    }

    QStringList &errors_;
    TConversionLists &lists_;
    QStringList output_;
    QString paragraph_, indent_, footnoteId_;
    TFormatSlots formats_;
    int open_[kTagCount + 1] = {}, missing_[kTagCount + 1] = {};
    int levels_[7] = {}, currentLevel_ = 0, noteNumber_ = 0;
    int listCounter_ = -1, pageCounter_ = 0, lastOpening_ = 0;
    int spanDepth_ = 0, redDepth_ = -1, upperDepth_ = -1;
    AutoFmt::TBookNameReplacements replacements_;
    bool replacementsLoaded_ = false, mapHebrew_ = false;
    bool skipping_ = false, paragraphOpen_ = false, blockQuotation_ = false, footnoteParagraph_ = false;
    bool footnoteDivision_ = false, footnoteNumber_ = false, subOrSup_ = false, stopped_ = false;
};

} // namespace

void ProcessHtml(TStringList &lines, QStringList &errors, TConversionLists &lists)
{
    TInterpreter(errors, lists).Run(lines);
}

} // namespace Html2kyv
