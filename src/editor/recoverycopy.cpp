#include "recoverycopy.h"

#include "fileio.h"
#include "stringtablemodel.h"

#include <QFile>
#include <QTimer>

namespace mhs {

namespace {

// Well under a millisecond of reading on an ordinary machine.
constexpr std::size_t SliceStrings = 20000;

std::string pathBytes(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

RecoveryInfo infoOf(const RecoveryCopy::Origin &origin)
{
    RecoveryInfo info;
    info.file = pathBytes(origin.file);
    info.codePage = origin.codePage;
    info.reference = pathBytes(origin.reference);
    return info;
}

} // namespace

RecoveryCopy::RecoveryCopy(const StringTableModel &model, QObject *parent)
    : QObject(parent), m_model(model), m_store(std::make_unique<RecoveryStore>(std::string()))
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

void RecoveryCopy::setDirectory(const QString &directory)
{
    waitUntilWritten();
    m_store = std::make_unique<RecoveryStore>(pathBytes(directory));
}

QString RecoveryCopy::directory() const
{
    return QFile::decodeName(QByteArray::fromStdString(m_store->directory()));
}

void RecoveryCopy::save(const Origin &origin)
{
    m_info = infoOf(origin);
    m_pieces.clear();
    m_next = 0;
    m_changesAtStart = m_changes;
    if (!m_reading) {
        m_reading = true;
        QTimer::singleShot(0, this, &RecoveryCopy::readSlice);
    }
}

std::vector<std::string> RecoveryCopy::wholeImage() const
{
    const StringTable &texts = m_model.table();
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i % SliceStrings == 0 && i > 0)
            pieces.emplace_back();
        pieces.back() += texts[i];
        pieces.back() += '\0';
    }
    return pieces;
}

void RecoveryCopy::saveNow(const Origin &origin)
{
    // What a copy under way would write is older than the table now.
    m_reading = false;
    if (m_writing.valid())
        m_writing.wait();
    m_store->write(infoOf(origin), wholeImage());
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
                                                info = std::move(m_info), store = m_store.get()] {
        try {
            store->write(info, pieces);
            QMetaObject::invokeMethod(this, &RecoveryCopy::written, Qt::QueuedConnection);
        } catch (const FileError &error) {
            // A copy that cannot be written is no reason to stop the editing: the window
            // says so, and the next one tries again.
            QMetaObject::invokeMethod(
                this, [this, message = QString::fromUtf8(error.what())] { Q_EMIT failed(message); },
                Qt::QueuedConnection);
        }
    });
    m_pieces.clear();
    m_info = RecoveryInfo();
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
    return m_store->exists();
}

QString RecoveryCopy::path() const
{
    return QFile::decodeName(QByteArray::fromStdString(m_store->path()));
}

std::optional<RecoveredTable> RecoveryCopy::read() const
{
    return m_store->read();
}

void RecoveryCopy::remove()
{
    m_reading = false;
    if (m_writing.valid())
        m_writing.wait();
    try {
        m_store->remove();
    } catch (const FileError &) {
        // A copy that cannot be removed is offered at the next start, where the user may
        // discard it.
    }
}

std::vector<RecoveryStore::DeadCopy> RecoveryCopy::claimDeadCopies() const
{
    return RecoveryStore::claimDeadCopies(m_store->directory());
}

void RecoveryCopy::adopt(RecoveryStore::DeadCopy copy)
{
    waitUntilWritten();
    m_store->adopt(std::move(copy));
}

} // namespace mhs
