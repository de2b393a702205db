/*
 * Keeps an INI file in memory as a list of lines, each marked as section, entry or other, with its
 * raw text beside the parsed name and value. Reads search that list from the top without regard to
 * case. Writes change the list and then call save(), which writes all lines back, or only notes
 * the change while a batch is open; the end of the outermost batch then saves once. Line indexes
 * are good only until the next insert or erase, so they are looked up afresh for each operation.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>

IniFile::IniFile(QString path) : path_(std::move(path)) { reload(); }

void IniFile::reload()
{
    // Cleared before the file is opened: a file that does not exist leaves an empty list, reads
    // give the defaults, and the first write creates it.
    lines_.clear();
    dirty_ = false;   // unsaved writes of a batch are dropped with the lines they changed
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = f.readAll();
    QString text = QString::fromUtf8(data);
    // A byte order mark left at the start would stand before the first "[", and that line would
    // not be taken for a section. Saving does not put it back.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QStringList raw = text.split(QLatin1Char('\n'));
    for (int i = 0; i < raw.size(); ++i) {
        QString l = raw[i];
        // Takes files with CRLF line ends as well; save() writes them back with LF.
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        // "a=1\n" splits into "a=1" and an empty piece. Keeping that piece would add a blank line
        // at every save, as save() ends each line itself.
        if (i == raw.size() - 1 && l.isEmpty()) break;   // the final line end
        Line line;
        const QString t = l.trimmed();
        // Tested before the "=" so that "[a]=b" is a section. In "[Main]" the bracket is at 5, and
        // mid(1, 4) gives "Main"; text after the bracket stays in the raw line only.
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            line.kind = Line::Section;
            line.name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
            // Only ";" starts a comment: "#a=1" is an entry with the key "#a".
            line.text = l;
        } else if (!t.startsWith(QLatin1Char(';')) && t.contains(QLatin1Char('='))) {
            // The first "=" splits the line, so "a = b=c" has the key "a" and the value "b=c".
            const int eq = l.indexOf(QLatin1Char('='));
            line.kind = Line::Entry;
            line.name = l.left(eq).trimmed();
            line.value = l.mid(eq + 1).trimmed();
            line.text = l;
            // A line such as "=x" has no key to be found by; it is kept and saved as it is.
            if (line.name.isEmpty()) line.kind = Line::Other;
        } else {
            line.text = l;
        }
        lines_.push_back(std::move(line));
    }
}

int IniFile::findSection(const QString& section) const
{
    // The first section of that name wins; entries under a later header with the same name are not
    // seen by the readers.
    for (int i = 0; i < int(lines_.size()); ++i)
        if (lines_[i].kind == Line::Section && lines_[i].name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const
{
    // Stops at the next header or at the end of the list, so the comments and blank lines between
    // belong to this section.
    int i = sectionLine + 1;
    while (i < int(lines_.size()) && lines_[i].kind != Line::Section) ++i;
    return i;
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    // Takes the -1 of findSection, so callers can nest the two calls without a check between.
    if (sectionLine < 0) return -1;
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i)
        if (lines_[i].kind == Line::Entry && lines_[i].name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const int k = findKey(findSection(section), key);
    // The default is for a missing key only: "key=" gives an empty string.
    return k < 0 ? def : lines_[k].value;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    const QString v = readString(section, key);
    bool ok = false;
    int n = v.toInt(&ok);
    // Decimal is tried first and fails at the "x"; then "0x1F" is read as 31. Text that is no
    // number, an empty value or one beyond int gives the default.
    if (!ok && v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) n = v.mid(2).toInt(&ok, 16);
    return ok ? n : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    // Any number but 0 is true. Words such as "yes" are no numbers and give the default.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString& section) const { return findSection(section) >= 0; }

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findKey(findSection(section), key) >= 0;
}

QStringList IniFile::readSection(const QString& section) const
{
    QStringList keys;
    const int s = findSection(section);
    if (s < 0) return keys;
    for (int i = s + 1, end = sectionEnd(s); i < end; ++i)
        if (lines_[i].kind == Line::Entry) keys << lines_[i].name;
    return keys;
}

QStringList IniFile::readSectionValues(const QString& section) const
{
    QStringList out;
    const int s = findSection(section);
    if (s < 0) return out;
    // Built from the parsed parts, not the raw line, so "a = 1" is listed as "a=1".
    for (int i = s + 1, end = sectionEnd(s); i < end; ++i)
        if (lines_[i].kind == Line::Entry) out << lines_[i].name + QLatin1Char('=') + lines_[i].value;
    return out;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Line& l : lines_)
        if (l.kind == Line::Section) out << l.name;
    return out;
}

bool IniFile::canWrite(const QString& section, const QString& key, const QString& value)
{
    // A line break would end the line early: the rest would be read back as keys or
    // sections of its own.
    auto oneLine = [](const QString& t) { return !t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r')); };
    return oneLine(section) && oneLine(key) && oneLine(value);
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // Refused before anything in the list is touched, so neither memory nor file changes.
    if (!canWrite(section, key, value)) return false;
    int s = findSection(section);
    // A missing section is added at the end of the file, and the entry then goes right below its
    // header.
    if (s < 0) {
        Line sec;
        sec.kind = Line::Section;
        sec.name = section;
        sec.text = QLatin1Char('[') + section + QLatin1Char(']');
        lines_.push_back(sec);
        s = int(lines_.size()) - 1;
    }
    Line entry;
    entry.kind = Line::Entry;
    entry.name = key;
    entry.value = value;
    entry.text = key + QLatin1Char('=') + value;
    const int k = findKey(s, key);
    if (k >= 0) {
        // The key keeps the spelling it has in the file: writing "PORT" over "Port = 1" gives
        // "Port=" and the new value, without the blanks around the "=".
        entry.name = lines_[k].name;
        entry.text = entry.name + QLatin1Char('=') + value;
        lines_[k] = entry;
    } else {
        // after the section's last entry, before trailing blank lines
        int pos = sectionEnd(s);
        while (pos > s + 1 && lines_[pos - 1].kind == Line::Other && lines_[pos - 1].text.trimmed().isEmpty()) --pos;
        // With the header at 0, entries at 1 and 2, a blank line at 3 and the next header at 4,
        // pos steps back from 4 to 3, and the blank line still parts the two sections.
        lines_.insert(lines_.begin() + pos, entry);
    }
    // Inside a batch this is true before anything is on disk; endUpdate reports the real save.
    // After a failed save the new value stays in memory.
    return save();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    // Written as numbers because readBool reads through readInteger.
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::eraseSection(const QString& section)
{
    bool any = false;
    // Goes on until no section of that name is left, repeated ones included. Each round searches
    // anew, as the erase has moved the lines behind it.
    for (int s = findSection(section); s >= 0; s = findSection(section)) {
        lines_.erase(lines_.begin() + s, lines_.begin() + sectionEnd(s));
        any = true;
    }
    return any ? save() : true;
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    const int k = findKey(findSection(section), key);
    // A key that is not there counts as deleted, and the file is not written.
    if (k < 0) return true;
    lines_.erase(lines_.begin() + k);
    return save();
}

bool IniFile::endUpdate()
{
    // Batches nest: only the call that brings the count to 0 saves, and only if something was
    // written. A call without a beginUpdate does nothing and returns true.
    if (batch_ > 0 && --batch_ == 0 && dirty_) return save();
    return true;
}

bool IniFile::save()
{
    if (batch_ > 0) {
        dirty_ = true;
        return true;
    }
    dirty_ = false;
    // QSaveFile writes to a temporary file beside the real one, which stays as it was until
    // commit().
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const Line& l : lines_) {
        // Untouched lines go out with their raw text, which is how comments, blanks and order
        // survive a write.
        out += l.text.toUtf8();
        out += '\n';
    }
    // a write that fails in the device's buffer (a full disk) is only seen when the buffer is
    // flushed; the file is replaced only with everything written, never with a torn copy
    if (f.write(out) != out.size() || !f.flush()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
