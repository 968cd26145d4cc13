/*
 * Finds out how a module's word list stores its characters and decodes single words from it.
 * ReadToken relies on the character size for decoding, for the error text and for the final
 * conversion, so that size must be settled before the first word is read.
 */
#include "engine/TextNdx.h"

#include "core/IOLibSignal.h"
#include "core/UniCode.h"
#include "engine/ModuleLayout.h"

using namespace ModuleLayout;

bool TTextNdx::DetermineTokensType(QByteArrayView tokensFile)
{
    if (tokensFile.isEmpty())
        return false;
    unicode_ = TokensAreUnicode(tokensFile);
    return true;
}

QString TTextNdx::ReadToken(QByteArrayView block, int wordIndex, QByteArrayView index, const QString &fileName) const
{
    Q_ASSERT(index.size() >= TokenPartLength);
    const auto *entries = reinterpret_cast<const quint8 *>(index.data()) + IndexBaseSize;
    QString stored, why;
    if (!DecodeToken(block, unicode_, entries, wordIndex, stored, why)) {
        const QString routine = unicode_ ? QStringLiteral("TextNdx:ReadUnicodeToken - ") : QStringLiteral("TextNdx:ReadAnsiToken - ");
        // Signal raises, so the damaged-file wording below is reached only for reasons other than
        // an overflow.
        if (why.startsWith(QStringLiteral("Overflow ")))
            IOLib::Signal(routine + why + QStringLiteral(" <") + fileName + QLatin1Char('>'));
        IOLib::Signal(routine + QStringLiteral("Damaged file ") + fileName + QStringLiteral(": ") + why);
    }
    return unicode_ ? stored : UniCode::ExtendedAnsiToUnicode(stored);
}
