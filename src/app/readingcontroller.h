#pragma once

#include "readingbar.h"
#include "readingoffer.h"

#include <QObject>
#include <QString>

#include <optional>

namespace mhs {

class MainWindow;
class TableDocument;

// The bar above the table that offers a better reading of a strings data file whose name
// gives no code page, and Compare's side-by-side view: what detection found, in the
// interface language, and the user's answer carried to the file commands.
class ReadingController : public QObject
{
    Q_OBJECT

public:
    explicit ReadingController(MainWindow &window);
    // Once the window's widgets are made.
    void connectBar();

    // The current file has just been read with the code page in force: the bar shows when
    // detection clearly finds another reading, and goes otherwise.
    void offerFor(const QString &path);
    void withdraw();
    const std::optional<ReadingOffer> &offer() const { return m_offer; }

    // "Cyrillic (Windows 1251)", in the interface language.
    QString label(int codePage) const;
    // The bar's texts again, after the interface language changed.
    void retranslate();

private:
    ReadingBar::Texts barTexts() const;
    void readSuggested();
    void keep();
    void compare();
    void choose(int codePage);

    MainWindow &m_window;
    TableDocument &m_document;
    std::optional<ReadingOffer> m_offer;
    QString m_offeredPath;
};

} // namespace mhs
