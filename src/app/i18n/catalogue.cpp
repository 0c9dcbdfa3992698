#include "catalogue.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gettext-po.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace mhs {

namespace {

// The charset named in a catalogue header ("Content-Type: text/plain; charset=UTF-8").
// Catalogues are UTF-8 nearly always; a name Qt cannot decode is read as UTF-8 too, so
// that an odd header costs at worst some replacement characters.
QStringDecoder decoderFor(const QByteArray &header)
{
    static const QRegularExpression charset(QStringLiteral("charset=([A-Za-z0-9_.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(header));
    if (match.hasMatch()) {
        // Stateless: each string is whole, so a broken one must not spill into the next.
        QStringDecoder decoder(match.captured(1).toLatin1().constData(),
                               QStringDecoder::Flag::Stateless);
        if (decoder.isValid())
            return decoder;
    }
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
}

QString decode(QStringDecoder &decoder, const char *text)
{
    return text ? decoder.decode(QByteArray(text)) : QString();
}

// libgettextpo reports problems through this handler and requires that it never returns
// on a fatal one; the jump leaves the library for the caller, which then gives up on the
// file (the library's allocations for it are lost, which is rare and small).
std::jmp_buf *fatalJump = nullptr;
QString *poErrorText = nullptr;

void poError(int severity, po_message_t, const char *filename, size_t lineno, size_t, int,
             const char *text)
{
    if (severity != PO_SEVERITY_WARNING && poErrorText && poErrorText->isEmpty()) {
        *poErrorText = QString::fromUtf8(text ? text : "");
        if (filename && lineno != static_cast<size_t>(-1))
            *poErrorText += QStringLiteral(" (line %1)").arg(lineno);
    }
    if (severity == PO_SEVERITY_FATAL_ERROR && fatalJump)
        std::longjmp(*fatalJump, 1);
}

void poError2(int severity, po_message_t message1, const char *filename1, size_t lineno1,
              size_t column1, int multiline1, const char *text1, po_message_t, const char *, size_t,
              size_t, int, const char *)
{
    poError(severity, message1, filename1, lineno1, column1, multiline1, text1);
}

const po_xerror_handler poHandler = {poError, poError2};

// Reads the file with the jump target in this frame only: no object with a destructor
// lives here, so the jump skips nothing that needed cleaning up.
po_file_t readPoFile(const char *path)
{
    std::jmp_buf jump;
    fatalJump = &jump;
    po_file_t file = nullptr;
    if (setjmp(jump) == 0)
        file = po_file_read(path, &poHandler);
    fatalJump = nullptr;
    return file;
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
    QString problem;
    poErrorText = &problem;
    po_file_t file = readPoFile(QFile::encodeName(path).constData());
    poErrorText = nullptr;
    // A catalogue with syntax errors is refused as msgfmt would refuse it: what the
    // library made of the broken part cannot be trusted.
    if (!file || !problem.isEmpty()) {
        if (file)
            po_file_free(file);
        setError(error, problem.isEmpty() ? QStringLiteral("not a message catalogue") : problem);
        return std::nullopt;
    }
    Catalogue catalogue;
    // The library gives the texts in the file's own charset, which its header names.
    const char *header = po_file_domain_header(file, nullptr);
    QStringDecoder decoder = decoderFor(QByteArray(header ? header : ""));
    po_message_iterator_t it = po_message_iterator(file, nullptr);
    while (po_message_t message = po_next_message(it)) {
        if (po_message_is_obsolete(message) || po_message_is_fuzzy(message))
            continue;
        QStringList references;
        for (int i = 0; po_filepos_t pos = po_message_filepos(message, i); ++i)
            references.append(decode(decoder, po_filepos_file(pos)));
        catalogue.add(decode(decoder, po_message_msgctxt(message)), references,
                      decode(decoder, po_message_msgid(message)),
                      decode(decoder, po_message_msgstr(message)));
    }
    po_message_iterator_free(it);
    po_file_free(file);
    return catalogue;
}

// The compiled form: a header of 32-bit words (magic 0x950412de in the writer's byte
// order, revision, count N, offset of the originals' table, offset of the translations'
// table, hash table size and offset), then two tables of N (length, offset) pairs that
// point at NUL-terminated strings. An original may be "context\x04msgid"; plural forms are
// separated by NUL, and the first one is taken.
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
    QStringDecoder decoder = decoderFor(header);
    for (const auto &[original, translation] : entries) {
        if (original.isEmpty())
            continue;
        QByteArray context;
        QByteArray msgid =
            original.left(original.indexOf('\0') < 0 ? original.size() : original.indexOf('\0'));
        if (const qsizetype eot = msgid.indexOf('\x04'); eot >= 0) {
            context = msgid.left(eot);
            msgid = msgid.mid(eot + 1);
        }
        const qsizetype end = translation.indexOf('\0');
        const QByteArray first = end < 0 ? translation : translation.left(end);
        catalogue.add(decoder.decode(context), {}, decoder.decode(msgid), decoder.decode(first));
    }
    return catalogue;
}

void Catalogue::add(const QString &context, const QStringList &references, const QString &msgid,
                    const QString &msgstr)
{
    // The header entry (empty msgid) and untranslated entries translate nothing.
    if (msgid.isEmpty() || msgstr.isEmpty())
        return;
    if (!context.isEmpty())
        m_byIdentifier.insert(context.toLower(), msgstr);
    for (const QString &reference : references)
        m_byIdentifier.insert(reference.toLower(), msgstr);
    m_byMsgid.insert(msgid, msgstr);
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

} // namespace mhs
