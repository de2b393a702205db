// Texts cut to what a column keeps. The database counts a varchar(n) in characters (code
// points); a QString counts UTF-16 units, two for a character beyond the basic plane (an
// emoji, a rare ideograph). A cut by units can keep half of such a character: broken text,
// which the database refuses, so that the write that carries it fails whole. Every text the
// program cuts before it stores or logs it is cut here.
#pragma once

#include <QString>

// The characters of text as the database counts them: a character of two units counts once
// (a half of one, which only a cut by units leaves, counts once as well).
inline qsizetype characterCount(const QString& text)
{
    qsizetype n = 0;
    for (qsizetype at = 0; at < text.size(); ++n)
        at += text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
    return n;
}

// Where the character before position `at` of text starts: at − 2 behind a whole character of
// two units, else at − 1 (0 stays 0).
inline qsizetype characterBefore(const QString& text, qsizetype at)
{
    if (at <= 0) return 0;
    if (at >= 2 && text.at(at - 1).isLowSurrogate() && text.at(at - 2).isHighSurrogate()) return at - 2;
    return at - 1;
}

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
