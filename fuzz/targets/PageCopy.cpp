// The copy of a module's or note set's web page that the browser is given
// (core's link policy): the input is the page, index.html of a module folder
// that also holds another page, a page with scripts, a document, files whose
// scripts run when opened (".svg", ".xhtml") and a picture's name that is a
// link to one of them. Every page copy made is then read again, strictly:
//  - each "<" after the lead (byte order mark, document type) begins a tag
//    in the plain form, so that the browser reads the tags read here;
//  - the only base address is the copy's own (the first tag after the lead);
//  - no link (an "href" of any kind, a form's address, a frame's or
//    object's source) leads anywhere but to a file made for this page;
//  - nothing asks the browser to move on by itself ("refresh").
// A copy that breaks one of these stops the run.
#include "core/CommonDocuments.h"
#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace {

QString &Module()
{
    static QString folder;
    return folder;
}

[[noreturn]] void Broken(const QString &copy, const QString &what, const QByteArray &text)
{
    std::fprintf(stderr, "page copy %s: %s\n", qPrintable(copy), qPrintable(what));
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

// An attribute's value as written by the copy: character references decoded
// (the names the copy itself writes and any numbered one).
QString Decoded(const QString &value)
{
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|amp|lt|gt|quot|apos);?"));
    QString text;
    qsizetype from = 0;
    for (auto it = reference.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        text += value.mid(from, match.capturedStart() - from);
        const QString name = match.captured(1);
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                          : name.startsWith(u'#')                                   ? name.mid(1).toUInt(&ok, 10)
                                                                                    : 0;
        if (ok && code > 0 && code <= 0x10FFFF)
            text += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        else if (name == QLatin1String("amp"))
            text += u'&';
        else if (name == QLatin1String("lt"))
            text += u'<';
        else if (name == QLatin1String("gt"))
            text += u'>';
        else if (name == QLatin1String("quot"))
            text += u'"';
        else if (name == QLatin1String("apos"))
            text += u'\'';
        else
            text += QChar(0xFFFD);
        from = match.capturedEnd();
    }
    return text + value.mid(from);
}

bool LeadsAway(const QByteArray &element, const QString &name)
{
    if (element == "link" && name == QLatin1String("href"))
        return false; // a style sheet or icon, loaded into the page
    return name.endsWith(QLatin1String("href")) || name == QLatin1String("action") ||
           name == QLatin1String("formaction") || (name == QLatin1String("data") && element == "object") ||
           (name == QLatin1String("src") && (element == "iframe" || element == "frame" || element == "embed"));
}

void Check(const QString &copy, const QString &made)
{
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        Broken(copy, QStringLiteral("unreadable"), QByteArray());
    const QByteArray text = file.readAll();
    qsizetype at = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (text.mid(at, 9).toLower() == "<!doctype")
        at = text.indexOf('>', at) + 1;
    const QString shown = QString::fromLatin1(text);
    static const QRegularExpression tag(
        QStringLiteral("<(/?)([^\\s/>]+)((?: [A-Za-z_][A-Za-z0-9_:.-]*=\"[^\"]*\")*)( /)?>"));
    static const QRegularExpression attribute(QStringLiteral(" ([A-Za-z_][A-Za-z0-9_:.-]*)=\"([^\"]*)\""));
    QUrl base;
    int tags = 0;
    // A quoted value may hold a "<": the next tag is looked for after the last.
    QRegularExpressionMatch match;
    for (qsizetype open = text.indexOf('<', at); open >= 0; open = text.indexOf('<', match.capturedEnd()), ++tags) {
        match = tag.match(shown, open, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch())
            Broken(copy, QStringLiteral("a \"<\" that is no tag in the plain form at ") + QString::number(open), text);
        const QByteArray element = match.captured(2).toLatin1();
        const bool closing = !match.captured(1).isEmpty();
        if (closing && !match.captured(3).isEmpty())
            Broken(copy, QStringLiteral("an end tag with attributes"), text);
        if (element == "base") {
            // The copy's own, before the page's text: the original's folder.
            static const QRegularExpression href(QStringLiteral("^ href=\"([^\"]*)\"$"));
            const QRegularExpressionMatch own = href.match(match.captured(3));
            base = QUrl(Decoded(own.captured(1)));
            if (tags > 1 || !base.isValid() || !own.hasMatch() || !base.isLocalFile() ||
                !(base.toLocalFile() + QLatin1Char('/')).startsWith(Module() + QLatin1Char('/')))
                Broken(copy, QStringLiteral("a base address of the page's own"), text);
            continue;
        }
        // Only the character set may come before it.
        if (base.isEmpty() && !(tags == 0 && element == "meta" && match.captured(3).startsWith(" charset=\"")))
            Broken(copy, QStringLiteral("a tag before the copy's base address"), text);
        for (auto it = attribute.globalMatch(match.captured(3)); it.hasNext();) {
            const QRegularExpressionMatch pair = it.next();
            const QString name = pair.captured(1).toLower();
            const QString value = Decoded(pair.captured(2));
            if (name == QLatin1String("http-equiv") && value.contains(QLatin1String("refresh"), Qt::CaseInsensitive))
                Broken(copy, QStringLiteral("a refresh"), text);
            if (!LeadsAway(element, name))
                continue;
            const QUrl target = base.resolved(QUrl(value.trimmed()));
            if (!target.isLocalFile() || !target.toLocalFile().startsWith(made + QLatin1Char('/')) ||
                !QFileInfo(target.toLocalFile()).isFile())
                Broken(copy, QStringLiteral("a link to <") + value + QStringLiteral("> that is no file made for it"), text);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    Module() = QDir(Fuzz::Scratch() + QStringLiteral("Module")).absolutePath();
    const QString module = Module() + QLatin1Char('/');
    Fuzz::Put(module, QStringLiteral("b.html"),
              QByteArray("<!DOCTYPE html><html><head><meta http-equiv=\"Refresh\" content=\"0;url=evil.htm\"></head>"
                         "<body><a href=\"index.html#top\">back</a> <a href=evil&#46;htm>e</a> <a href=\"evil.svg\">s</a>"
                         " <a href=\"https://example.org/\">w</a><script>steal()</script></body></html>"));
    Fuzz::Put(module, QStringLiteral("evil.htm"), QByteArray("<html><body onload=steal()><script>steal()</script>"));
    Fuzz::Put(module, QStringLiteral("evil.svg"), QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><script>steal()</script></svg>"));
    Fuzz::Put(module, QStringLiteral("evil.xhtml"), QByteArray("<html xmlns=\"http://www.w3.org/1999/xhtml\"><script>steal()</script></html>"));
    Fuzz::Put(module, QStringLiteral("doc.pdf"), QByteArray("%PDF-1.4\n"));
    Fuzz::Put(module + QStringLiteral("sub/"), QStringLiteral("c d.htm"), QByteArray("<p>words</p>"));
    QFile::link(module + QStringLiteral("evil.svg"), module + QStringLiteral("pic.png"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = Fuzz::Put(Module() + QLatin1Char('/'), QStringLiteral("index.html"), data, size);
    QString why;
    const QString copy = Common::ScriptFreePageCopy(page, Module(), why);
    if (!copy.isEmpty()) {
        // Every file made for this page lies in one folder of its own.
        const QString made = QFileInfo(QFileInfo(copy).absolutePath()).absolutePath();
        for (QDirIterator it(made, {QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString next = it.next();
            if (QFileInfo(next).absolutePath() != made + QStringLiteral("/links"))
                Check(next, made);
        }
        QDir(made).removeRecursively();
    }
    Fuzz::EndInput();
    return 0;
}
