/*
 * Stars the words of a literal translation's verse that a review list on disk names, and appends
 * the listed words the verse lacks. FlagUniqueWords hands its text back unchanged unless the
 * review desktop is open, the list exists, the module is the literal one and the verse has a
 * block. One static TReviewList carries the parsed list and the module answers from call to call,
 * so the disk and the catalogue are not consulted for each verse.
 */
#include "langtools/LiteralCompare.h"

#include "core/MainForm.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "langtools/AnalyticalTools.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace LiteralCompare {

const QString ReviewDesktopTitle = QStringLiteral("Vudazoredi Vadaz Evevazir");

namespace {

// The review list: each verse's block of words, found by the first line
// that names the verse.
constexpr int RecheckMs = 1000;

struct TReviewList {
    QString Path;
    QDateTime Time;
    QHash<QString, QStringList> Words;
    // Counts parses of the list, not looks at the disk; an unchanged file leaves it alone.
    int Loads = 0;
    bool Present = false;
    QElapsedTimer Checked;
    QHash<quint64, bool> Modules; // whether a module is "Literal"
};

TReviewList &Review()
{
    static TReviewList review;
    return review;
}

// "Ge 1:1" but not the "Ge 1:1" inside "Ge 1:10".
const QRegularExpression &ReferencePattern()
{
    static const QRegularExpression pattern(QStringLiteral("([1-3]?[A-Za-z]+) (\\d+):(\\d+)(?!\\d)"));
    return pattern;
}

void Load(TReviewList &review, const QString &path, const QDateTime &time)
{
    review.Path = path;
    review.Time = time;
    review.Words.clear();
    ++review.Loads;
    QStringList lines;
    AnalyticalTools::LoadWorkFile(lines, QStringLiteral("Compare.Txt"));
    for (int k = 0; k < lines.size(); ++k) {
        auto matches = ReferencePattern().globalMatch(lines[k]);
        while (matches.hasNext()) {
            const QString reference = matches.next().captured(0);
            // The first block wins; a later mention of the same verse is ignored.
            if (review.Words.contains(reference))
                continue;
            QStringList words;
            // A block runs from the line after the reference to the next line holding a star, or
            // to the end of the file. References sharing a line get the same block.
            for (int j = k + 1; j < lines.size() && !lines[j].contains(u'*'); ++j)
                if (!lines[j].trimmed().isEmpty())
                    words << lines[j].trimmed();
            review.Words.insert(reference, words);
        }
    }
}

bool IsLiteralModule(TNoteType noteType, TNotePtr notePtr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return false;
    const bool literal =
        catalogue->FindModuleType(noteType, notePtr) && catalogue->GetModuleAbr() == QStringLiteral("Literal");
    // Runs whether or not the module was found, so access is ended on both outcomes.
    catalogue->EndAccess();
    return literal;
}

} // namespace

QString FlagUniqueWords(TNoteType noteType, TNotePtr notePtr, int verse, const QString &text)
{
    if (!MdiForm || MdiForm->DeskTopTitle != ReviewDesktopTitle)
        return text;
    TReviewList &review = Review();
    // The file and the catalogue are looked at again at most once a second:
    // the verse reader calls this for every verse it builds.
    if (!review.Checked.isValid() || review.Checked.elapsed() >= RecheckMs) {
        // Restarted before the checks, so a missing file also waits out the interval.
        review.Checked.start();
        review.Modules.clear();
        QFileInfo file(review.Path);
        if (review.Path.isEmpty() || !file.exists())
            file = QFileInfo(AnalyticalTools::WorkFile(QStringLiteral("Compare.Txt")));
        if (!file.exists()) {
            review.Present = false;
        } else {
            review.Present = true;
            if (review.Path != file.filePath() || review.Time != file.lastModified())
                Load(review, file.filePath(), file.lastModified());
        }
    }
    if (!review.Present)
        return text;
    // Type in the high half, pointer in the low: type 2 with pointer 5 gives 0x200000005.
    const quint64 key = (quint64(noteType) << 32) | quint32(notePtr);
    auto module = review.Modules.constFind(key);
    if (module == review.Modules.constEnd())
        module = review.Modules.insert(key, IsLiteralModule(noteType, notePtr));
    if (!*module)
        return text;

    // Must match the list's spelling exactly, since the hash lookup is case-sensitive.
    const QString reference = DLLNotes::BibleReference(DLLNotes::StandardBible(), verse);
    const auto block = review.Words.constFind(reference);
    if (block == review.Words.constEnd())
        return text;
    QString marked = text;
    QString missing;
    // With "god" and "light" listed, "In the beginning God" becomes "In the beginning *God light":
    // matching ignores case, and absent words follow unstarred.
    for (const QString &word : *block) {
        const qsizetype at = marked.indexOf(word, 0, Qt::CaseInsensitive);
        if (at < 0)
            missing += u' ' + word;
        else
            marked.insert(at, u'*');
    }
    return marked + missing;
}

int ReviewListLoads() { return Review().Loads; }

// Also invalidates the timer, so the next lookup on the review desktop checks the disk at once.
void ResetReviewList() { Review() = TReviewList(); }

} // namespace LiteralCompare
