// The workstation's INI files (SYS.INI, FieldData.ini) with the classic profile semantics:
// sections and keys are found regardless of letter case, a missing key gives the caller's
// default, and a value is the text after the first "=" with surrounding blanks removed and
// nothing else touched (commas, backslashes and quotes stay as written). Every write goes
// to disk at once, keeping the other lines of the file (comments, order) as they were.
// Files are UTF-8 with LF line ends.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }
    // Re-reads the file from disk (another program may have written it); writes of a batch
    // not saved yet are dropped.
    void reload();

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    int readInteger(const QString& section, const QString& key, int def = 0) const;
    bool readBool(const QString& section, const QString& key, bool def = false) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // Keys of a section in file order.
    QStringList readSection(const QString& section) const;
    // "key=value" lines of a section in file order.
    QStringList readSectionValues(const QString& section) const;
    QStringList sections() const;

    // Writes return false when the file cannot be written (read-only folder, full disk).
    // A section, key or value with a line break in it is refused (false, nothing written):
    // the file keeps one entry per line, so such a text could not be read back as written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    // Whether writeString would take these texts.
    static bool canWrite(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);
    bool eraseSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);

    // Collects the writes of a batch and saves the file once at the end (endUpdate
    // returns whether that save worked).
    void beginUpdate() { ++batch_; }
    bool endUpdate();
    // beginUpdate for the rest of a scope.
    class Batch {
    public:
        explicit Batch(IniFile& ini) : ini_(ini) { ini_.beginUpdate(); }
        ~Batch() { ini_.endUpdate(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        IniFile& ini_;
    };

private:
    struct Line {
        enum Kind { Other, Section, Entry } kind = Other;
        QString text;   // raw text for Other lines
        QString name;   // section name or key
        QString value;  // entry value
    };
    int findSection(const QString& section) const;   // index of the section line, -1 if none
    int sectionEnd(int sectionLine) const;           // one past the section's last line
    int findKey(int sectionLine, const QString& key) const;
    bool save();

    QString path_;
    std::vector<Line> lines_;
    int batch_ = 0;
    bool dirty_ = false;
};
