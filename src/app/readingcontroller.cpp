#include "readingcontroller.h"

#include "dialogs.h"
#include "filecontroller.h"
#include "fileio.h"
#include "mainwindow.h"
#include "readingbar.h"
#include "readingsdialog.h"
#include "stringgrid.h"
#include "tabledocument.h"
#include "windowtexts.h"


namespace mhs {

ReadingController::ReadingController(MainWindow &window)
    : QObject(&window), m_window(window), m_document(window.document())
{
}

void ReadingController::connectBar()
{
    ReadingBar *bar = m_window.ui().readingBar;
    connect(bar, &ReadingBar::readAsClicked, this, &ReadingController::readSuggested);
    connect(bar, &ReadingBar::keepClicked, this, &ReadingController::keep);
    connect(bar, &ReadingBar::compareClicked, this,
            [this] { m_window.runGuarded([this] { compare(); }); });
    // Another file, or none, takes the offer away; the same file saved again keeps it.
    connect(&m_document, &TableDocument::fileChanged, this, [this](const QString &path) {
        if (path != m_offeredPath)
            withdraw();
    });
}

QString ReadingController::label(int codePage) const
{
    const char *identifier = codePageNameIdentifier(codePage);
    if (!identifier)
        return m_window.ownText("tstringsform.rsnamelesscodepage").arg(codePage);
    return QStringLiteral("%1 (%2)").arg(m_window.ownText(identifier),
                                         QString::fromStdString(codePageNumberLabel(codePage)));
}

void ReadingController::offerFor(const QString &path)
{
    withdraw();
    try {
        // The path's bytes as the document gives them to the file layer when it reads: UTF-8.
        m_offer = ReadingOffer::forFile(path.toUtf8().toStdString(), m_document.codePage());
    } catch (const FileError &) {
        // The file was read a moment ago; a second read that fails only costs the offer.
    }
    if (!m_offer)
        return;
    m_offeredPath = m_document.filePath();
    m_window.ui().readingBar->offer(barTexts());
}

void ReadingController::withdraw()
{
    m_offer.reset();
    m_offeredPath.clear();
    ReadingBar *bar = m_window.ui().readingBar;
    // An answer clicked or keyed on the bar gives the keyboard back to the table. The
    // window's own focus widget counts, not the application's: after Compare the dialog may
    // still hold the keyboard, and the window would give it back to a hidden button.
    const bool hadFocus = bar->isAncestorOf(m_window.focusWidget());
    bar->hide();
    if (hadFocus) {
        m_window.ui().grid->setFocus();
        m_window.ui().grid->openCurrentEditor();
    }
}

ReadingBar::Texts ReadingController::barTexts() const
{
    return {m_window.ownText("tstringsform.rsreadsas")
                .arg(label(m_offer->suggested), label(m_offer->inForce)),
            m_window.ownText("tstringsform.rsreadas").arg(m_offer->suggested),
            m_window.ownText("tstringsform.rskeepcodepage").arg(m_offer->inForce),
            m_window.ownText("tstringsform.rscomparereadings")};
}

void ReadingController::retranslate()
{
    if (m_offer)
        m_window.ui().readingBar->setTexts(barTexts());
}

void ReadingController::readSuggested()
{
    if (m_offer)
        choose(m_offer->suggested);
}

void ReadingController::keep()
{
    if (m_offer)
        choose(m_offer->inForce);
}

void ReadingController::choose(int codePage)
{
    m_window.runGuarded([&] {
        if (!m_offer || m_offeredPath != m_document.filePath())
            return;
        if (codePage == m_offer->inForce) {
            m_window.files().keepCodePage();
            withdraw();
        } else if (m_window.files().readAgainIn(codePage)) {
            withdraw();
        }
    });
}

void ReadingController::compare()
{
    if (!m_offer)
        return;
    QList<ReadingsDialog::Reading> readings;
    for (const int codePage : m_offer->readings) {
        readings.append({codePage, label(codePage),
                         m_window
                             .ownText(codePage == m_offer->inForce ? "tstringsform.rskeepcodepage"
                                                                   : "tstringsform.rsreadas")
                             .arg(codePage)});
    }
    QList<ReadingsDialog::Row> rows;
    for (const StringReadings &string : m_offer->strings) {
        QStringList texts;
        for (const std::string &reading : string.readings)
            texts.append(QString::fromStdString(reading));
        rows.append({m_window.ownText("tstringsform.rscomparestring").arg(string.number), texts});
    }
    const ReadingsDialog::Texts texts{m_window.ownText("tstringsform.rscomparetitle"),
                                      m_window.ownText("tstringsform.rscompareintro"),
                                      m_window.ownText("tstringsform.rscomparecancel")};
    ReadingsDialog dialog(texts, readings, rows, &m_window);
    if (const std::optional<int> chosen = m_window.dialogs().chooseReading(dialog))
        choose(*chosen);
}

} // namespace mhs
