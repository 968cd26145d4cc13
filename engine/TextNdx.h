#pragma once
// TTextNdx: the word-list reader of an open module. Tokens.Dat holds the
// module's words front-coded in blocks of 32; this class knows whether the
// file stores them as ANSI bytes or as UTF-16 and reads one word of a block.
#include <QByteArrayView>
#include <QString>

class TTextNdx {
public:
    // Decides the character size from the start of Tokens.Dat (a zero byte in
    // its first 17 bytes means UTF-16). False when there is nothing to
    // examine (an empty file).
    bool DetermineTokensType(QByteArrayView tokensFile);
    // A module whose version record says its words need Unicode is read as
    // UTF-16 whatever its first bytes look like (words of scripts whose code
    // units have no zero byte would otherwise read as ANSI).
    void ForceUnicode() { unicode_ = true; }
    bool IsUnicode() const { return unicode_; }

    // Word WordIndex (0..31) of the block whose bytes Block holds (from the
    // block's start to the end of what was read), with Index the 35-byte part 1
    // of its XrefNdx.Dat record. ANSI words are turned into text through the
    // extended-ANSI conversion. A damaged block raises SystemError (Signal)
    // with a text that names FileName.
    QString ReadToken(QByteArrayView block, int wordIndex, QByteArrayView index, const QString &fileName) const;

private:
    bool unicode_ = false;
};
