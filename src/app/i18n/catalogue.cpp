#include "catalogue.h"

#include "poformat.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <string>
#include <string_view>

namespace mhs {

namespace {

// A decoder for a catalogue's charset. Catalogues are UTF-8 nearly always; a name Qt cannot
// decode is read as UTF-8 too, so that an odd header costs at worst some replacement
// characters.
QStringDecoder decoderFor(const std::string &charset)
{
    if (!charset.empty()) {
        // Stateless: each string is whole, so a broken one must not spill into the next.
        QStringDecoder decoder(charset.c_str(), QStringDecoder::Flag::Stateless);
        if (decoder.isValid())
            return decoder;
    }
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
}

// The charset that a compiled catalogue's header names ("Content-Type: text/plain;
// charset=UTF-8"), or an empty text.
std::string headerCharset(const QByteArray &header)
{
    static const QRegularExpression charset(QStringLiteral("charset=([A-Za-z0-9_.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(header));
    return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}

QString decode(QStringDecoder &decoder, std::string_view text)
{
    return decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

quint32 readWord(const QByteArray &bytes, qsizetype offset, bool swapped)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData() + offset);
    if (swapped)
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    return quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | quint32(p[0]);
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

std::optional<Catalogue> Catalogue::load(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        setError(error, QStringLiteral("no such file"));
        return std::nullopt;
    }
    if (path.endsWith(QLatin1String(".mo"), Qt::CaseInsensitive)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            setError(error, file.errorString());
            return std::nullopt;
        }
        return fromMoData(file.readAll(), error);
    }
    return fromPoFile(path, error);
}

std::optional<Catalogue> Catalogue::fromPoFile(const QString &path, QString *error)
{
    Catalogue catalogue;
    QStringDecoder decoder = decoderFor({});
    // The file layer takes names as UTF-8 bytes, as every other reader is given them.
    const QByteArray name = path.toUtf8();
    try {
        // The texts come in the file's own charset, which its header names.
        readPoMessages(
            name.toStdString(), name.toStdString(),
            [&](const std::string &charset) { decoder = decoderFor(charset); },
            [&](const PoMessage &message) {
                if (message.obsolete)
                    return;
                if (!message.context && message.msgid.empty()) {
                    catalogue.readHeader(decode(decoder, message.msgstr));
                    return;
                }
                if (message.fuzzy)
                    return;
                QStringList references;
                for (const PoMessage::Reference &reference : message.references)
                    references.append(decode(decoder, reference.file));
                QStringList forms;
                for (const std::string_view form : message.forms)
                    forms.append(decode(decoder, form));
                catalogue.add(message.context ? decode(decoder, *message.context) : QString(),
                              references, decode(decoder, message.msgid), forms, message.plural);
            });
    } catch (const FileError &refused) {
        // A catalogue with syntax errors is refused as msgfmt would refuse it.
        setError(error, QString::fromUtf8(refused.what()));
        return std::nullopt;
    }
    return catalogue;
}

// The compiled form: a header of 32-bit words (magic 0x950412de in the writer's byte
// order, revision, count N, offset of the originals' table, offset of the translations'
// table, hash table size and offset), then two tables of N (length, offset) pairs that
// point at NUL-terminated strings. An original may be "context\x04msgid", followed by NUL and
// the msgid_plural for a plural message, whose translation holds its forms separated by NUL.
std::optional<Catalogue> Catalogue::fromMoData(const QByteArray &bytes, QString *error)
{
    const QString invalid = QStringLiteral("not a valid compiled message catalogue");
    if (bytes.size() < 20) {
        setError(error, invalid);
        return std::nullopt;
    }
    bool swapped = false;
    if (readWord(bytes, 0, false) != 0x950412deu) {
        if (readWord(bytes, 0, true) != 0x950412deu) {
            setError(error, invalid);
            return std::nullopt;
        }
        swapped = true;
    }
    const quint32 major = readWord(bytes, 4, swapped) >> 16;
    const quint64 count = readWord(bytes, 8, swapped);
    const quint64 originals = readWord(bytes, 12, swapped);
    const quint64 translations = readWord(bytes, 16, swapped);
    const quint64 size = static_cast<quint64>(bytes.size());
    if (major > 1 || originals + count * 8 > size || translations + count * 8 > size) {
        setError(error, invalid);
        return std::nullopt;
    }
    // A string as the table entry at tableOffset describes it; nothing when it points
    // outside the data.
    auto stringAt = [&](quint64 tableOffset) -> std::optional<QByteArray> {
        const quint64 length = readWord(bytes, static_cast<qsizetype>(tableOffset), swapped);
        const quint64 offset = readWord(bytes, static_cast<qsizetype>(tableOffset + 4), swapped);
        if (offset + length > size)
            return std::nullopt;
        return QByteArray(bytes.constData() + offset, static_cast<qsizetype>(length));
    };

    std::vector<std::pair<QByteArray, QByteArray>> entries;
    entries.reserve(static_cast<std::size_t>(count));
    QByteArray header;
    for (quint64 i = 0; i < count; ++i) {
        const std::optional<QByteArray> original = stringAt(originals + i * 8);
        const std::optional<QByteArray> translation = stringAt(translations + i * 8);
        if (!original || !translation) {
            setError(error, invalid);
            return std::nullopt;
        }
        if (original->isEmpty())
            header = *translation;
        entries.emplace_back(*original, *translation);
    }

    Catalogue catalogue;
    QStringDecoder decoder = decoderFor(headerCharset(header));
    catalogue.readHeader(decoder.decode(header));
    for (const auto &[original, translation] : entries) {
        if (original.isEmpty())
            continue;
        QByteArray context;
        const qsizetype nul = original.indexOf('\0');
        QByteArray msgid = nul < 0 ? original : original.left(nul);
        if (const qsizetype eot = msgid.indexOf('\x04'); eot >= 0) {
            context = msgid.left(eot);
            msgid = msgid.mid(eot + 1);
        }
        QStringList forms;
        for (const QByteArray &form : translation.split('\0'))
            forms.append(decoder.decode(form));
        catalogue.add(decoder.decode(context), {}, decoder.decode(msgid), forms, nul >= 0);
    }
    return catalogue;
}

void Catalogue::readHeader(const QString &header)
{
    const QLatin1String field("Plural-Forms:");
    for (const QString &line : header.split(QLatin1Char('\n'))) {
        if (line.startsWith(field))
            m_pluralForms = line.mid(field.size()).trimmed();
    }
}

void Catalogue::add(const QString &context, const QStringList &references, const QString &msgid,
                    const QStringList &forms, bool plural)
{
    // Untranslated entries translate nothing.
    if (msgid.isEmpty() || forms.isEmpty() || forms.front().isEmpty())
        return;
    const QString &msgstr = forms.front();
    if (!context.isEmpty())
        m_byIdentifier.insert(context.toLower(), msgstr);
    for (const QString &reference : references)
        m_byIdentifier.insert(reference.toLower(), msgstr);
    m_byMsgid.insert(msgid, msgstr);
    if (!plural)
        return;
    if (!context.isEmpty())
        m_pluralByIdentifier.insert(context.toLower(), forms);
    for (const QString &reference : references)
        m_pluralByIdentifier.insert(reference.toLower(), forms);
    m_pluralByMsgid.insert(msgid, forms);
}

QString Catalogue::translate(const QString &identifier, const QString &english) const
{
    if (const auto found = m_byIdentifier.constFind(identifier.toLower());
        found != m_byIdentifier.constEnd())
        return *found;
    if (english.isEmpty())
        return english;
    return m_byMsgid.value(english, english);
}

QStringList Catalogue::translatePlural(const QString &identifier, const QString &english) const
{
    if (const auto found = m_pluralByIdentifier.constFind(identifier.toLower());
        found != m_pluralByIdentifier.constEnd())
        return *found;
    return m_pluralByMsgid.value(english);
}

} // namespace mhs
