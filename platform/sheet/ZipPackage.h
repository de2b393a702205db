// The XML files inside a zip package (.xlsx, .ods), for the reader program's own reading of
// them. A file is named by its path from the package root, without a leading slash.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QXmlStreamReader>

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <string>
#include <vector>

namespace sheet::wire {

// Thrown for a package that is broken or lacks a file it names.
struct Damaged {};

// A zip package whose table of contents reads (else orcus::zip_error). Letter case is not
// trusted: some writers name a file differently from the target that names it.
class Package {
public:
    explicit Package(const std::string& data)
        : stream_(reinterpret_cast<const unsigned char*>(data.data()), data.size()), zip_(&stream_)
    {
        zip_.load();
        for (size_t i = 0; i < zip_.get_file_entry_count(); ++i) {
            const std::string_view n = zip_.get_file_entry_name(i);
            const QByteArray name(n.data(), qsizetype(n.size()));
            names_.insert(QString::fromUtf8(name).toLower(), name);
        }
    }

    bool has(const QString& path) const { return names_.contains(path.toLower()); }

    // Reads the file through read(xml), which may stop early; XML that is not well formed up
    // to there is damage. False when the package has no such file.
    template <class Read>
    bool parse(const QString& path, Read&& read) const
    {
        const auto name = names_.constFind(path.toLower());
        if (name == names_.cend()) return false;
        std::vector<unsigned char> bytes;
        if (!zip_.read_file_entry(std::string_view(name->constData(), size_t(name->size())), bytes)) throw Damaged{};
        // liborcus ends the bytes with a NUL for its own parsers
        while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
        // read from a device, which the XML reader decodes a block at a time: the XML of a
        // sheet can be hundreds of megabytes
        QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        QBuffer device(&raw);
        device.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&device);
        read(xml);
        if (xml.hasError()) throw Damaged{};
        return true;
    }

private:
    orcus::zip_archive_stream_blob stream_;
    orcus::zip_archive zip_;
    QHash<QString, QByteArray> names_;   // lower case → as stored
};

} // namespace sheet::wire
