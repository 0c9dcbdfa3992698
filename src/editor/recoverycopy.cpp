#include "recoverycopy.h"

#include "datformat.h"
#include "fileio.h"
#include "stringtablemodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

namespace mhs {

namespace {

// Well under a millisecond of reading on an ordinary machine.
constexpr std::size_t SliceStrings = 20000;

std::string pathBytes(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

RecoveryCopy::RecoveryCopy(const StringTableModel &model, QObject *parent)
    : QObject(parent), m_model(model)
{
    const auto changed = [this] { ++m_changes; };
    connect(&model, &QAbstractItemModel::dataChanged, this, changed);
    connect(&model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(&model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(&model, &QAbstractItemModel::modelReset, this, changed);
}

RecoveryCopy::~RecoveryCopy()
{
    if (m_writing.valid())
        m_writing.wait();
}

QString RecoveryCopy::dataPath() const
{
    return QDir(m_directory).filePath(QStringLiteral("recovery.dat"));
}

QString RecoveryCopy::infoPath() const
{
    return QDir(m_directory).filePath(QStringLiteral("recovery.txt"));
}

void RecoveryCopy::save(const QString &file, int codePage)
{
    const std::size_t count = m_model.table().size();
    m_info = std::to_string(count) + '\n' + std::to_string(codePage) + '\n' +
             file.toUtf8().toStdString() + '\n';
    m_pieces.clear();
    m_next = 0;
    m_changesAtStart = m_changes;
    if (!m_reading) {
        m_reading = true;
        QTimer::singleShot(0, this, &RecoveryCopy::readSlice);
    }
}

bool RecoveryCopy::busy() const
{
    return m_reading || (m_writing.valid() &&
                         m_writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
}

void RecoveryCopy::readSlice()
{
    if (!m_reading)
        return;
    if (m_changes != m_changesAtStart) {
        // The table changed under the reading: what was read is no longer one state of it.
        m_reading = false;
        return;
    }
    const StringTable &texts = m_model.table();
    const std::size_t end = std::min(texts.size(), m_next + SliceStrings);
    // A piece per slice: one growing buffer would copy all that was read on every growth.
    std::string &piece = m_pieces.emplace_back();
    for (; m_next < end; ++m_next) {
        piece += texts[m_next];
        piece += '\0';
    }
    if (m_next < texts.size()) {
        QTimer::singleShot(0, this, &RecoveryCopy::readSlice);
        return;
    }
    m_reading = false;
    finishWriting();
}

void RecoveryCopy::finishWriting()
{
    if (m_writing.valid())
        m_writing.wait();
    m_writing = std::async(std::launch::async, [this, pieces = std::move(m_pieces),
                                                info = std::move(m_info), directory = m_directory,
                                                data = pathBytes(dataPath()),
                                                description = pathBytes(infoPath())] {
        try {
            QDir().mkpath(directory);
            // The data first: a copy counts only once its description is there.
            AtomicFile image(data);
            for (const std::string &piece : pieces)
                image.write(piece);
            image.commit();
            writeWholeFile(description, info);
            QMetaObject::invokeMethod(this, &RecoveryCopy::written, Qt::QueuedConnection);
        } catch (const FileError &) {
            // A copy that cannot be written is no reason to stop the editing; the next one
            // tries again.
        }
    });
    m_pieces.clear();
    m_info.clear();
}

void RecoveryCopy::waitUntilWritten()
{
    while (m_reading)
        readSlice();
    if (m_writing.valid())
        m_writing.wait();
}

bool RecoveryCopy::exists() const
{
    return QFileInfo(dataPath()).isFile() && QFileInfo(infoPath()).isFile();
}

std::optional<RecoveredTable> RecoveryCopy::read() const
{
    if (!exists())
        return std::nullopt;
    try {
        const std::string info = readWholeFile(pathBytes(infoPath()));
        const QStringList lines = QString::fromUtf8(info).split(QLatin1Char('\n'));
        bool countOk = false;
        bool codePageOk = false;
        const std::size_t count = lines.value(0).toULongLong(&countOk);
        RecoveredTable table;
        table.codePage = lines.value(1).toInt(&codePageOk);
        table.file = lines.value(2);
        if (!countOk || !codePageOk)
            return std::nullopt;
        const std::string image = readWholeFile(pathBytes(dataPath()));
        table.texts.reserve(count);
        forEachDatString(image, [&](std::string_view text) { table.texts.emplace_back(text); });
        // Empty strings at the end leave no trace in the image but their terminators.
        table.texts.resize(count);
        return table;
    } catch (const FileError &) {
        return std::nullopt;
    }
}

void RecoveryCopy::remove()
{
    m_reading = false;
    if (m_writing.valid())
        m_writing.wait();
    QFile::remove(infoPath());
    QFile::remove(dataPath());
}

} // namespace mhs
