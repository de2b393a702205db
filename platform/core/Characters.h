// Texts cut to what a column keeps. The database counts a varchar(n) in characters (code
// points); a QString counts UTF-16 units, two for a character beyond the basic plane (an
// emoji, a rare ideograph). A cut by units can keep half of such a character: broken text,
// which the database refuses, so that the write that carries it fails whole. Every text the
// program cuts before it stores or logs it is cut here.
#pragma once

#include <QString>

// The first n characters of text, as the database counts them; all of it when it has no more.
// A character of two units is kept whole or left out whole.
inline QString firstCharacters(const QString& text, qsizetype n)
{
    if (n <= 0) return QString();
    if (text.size() <= n) return text;
    qsizetype at = 0;
    for (qsizetype taken = 0; at < text.size() && taken < n; ++taken)
        at += text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
    return text.left(at);
}
