#pragma once
// An ini file held in memory (the wrapper TMemIniFile of the configuration
// unit): read whole, changed section by section, written whole through
// SafeSave with CRLF line ends.
//
// Lines of sections that are never changed are kept as the bytes they were
// read as, so that a section another part of the program (or another
// program) wrote comes back byte for byte: only a section that is written to
// or erased is re-encoded (as UTF-8). Section and key names are found without
// regard to case, as the class library's ini files find them.
//
// A file that cannot be read, or is not an ini file at all, reads as empty:
// the caller sees every key at its default, and nothing is thrown.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TMemIniFile {
public:
    // Reads Path (a missing or unreadable file gives an empty one).
    explicit TMemIniFile(const QString &Path);

    const QString &FileName() const { return path_; }
    bool SectionExists(const QString &Section) const;
    bool ValueExists(const QString &Section, const QString &Key) const;
    // The value after the first "=" of the key's line (blanks around the key
    // and the value are not part of them); Default when the key is missing.
    QString ReadString(const QString &Section, const QString &Key, const QString &Default) const;
    // The class library's rules: a value that is a whole number gives it,
    // anything else (an empty value included) gives Default.
    int ReadInteger(const QString &Section, const QString &Key, int Default) const;
    // ReadInteger(Default ? 1 : 0) != 0.
    bool ReadBool(const QString &Section, const QString &Key, bool Default) const;
    // The keys of a section in file order.
    QStringList ReadSection(const QString &Section) const;

    // Replaces the key's line, or appends one to the section, or appends the
    // section at the end of the file.
    void WriteString(const QString &Section, const QString &Key, const QString &Value);
    void WriteInteger(const QString &Section, const QString &Key, int Value);
    // "1" or "0".
    void WriteBool(const QString &Section, const QString &Key, bool Value);
    void EraseSection(const QString &Section);

    // The file as it would be written.
    QByteArray ToBytes() const;
    // Writes the file through SafeSave; false (the old file whole) on failure.
    bool UpdateFile() const;
    // Every line of the file as text, for the start-up log.
    QStringList Lines() const;

private:
    struct TLine {
        QByteArray Raw;   // as read, without the line end
        QString Text;     // decoded
    };
    struct TSection {
        QString Name;     // empty for the lines before the first header
        QList<TLine> Lines; // the header line first (none for the preamble)
    };

    void Parse(const QByteArray &Bytes);
    const TSection *Find(const QString &Section) const;
    TSection *Find(const QString &Section);
    static int KeyLine(const TSection &Section, const QString &Key);
    static TLine MakeLine(const QString &Text);

    QString path_;
    bool utf8Bom_ = false;
    QList<TSection> sections_;
};
