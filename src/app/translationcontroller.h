#pragma once

#include <QObject>
#include <QString>

namespace mhs {

class MainWindow;
class StringTable;
class TableDocument;

// The translator's commands: a gettext catalogue imported into the table after its report
// and one exported from a source and the table, the table carried over to a new version of
// its source, the reference opened and closed, the next
// and previous string to check, the filter of the strings to check and the counts of the
// checks in the status bar.
class TranslationController : public QObject
{
    Q_OBJECT

public:
    explicit TranslationController(MainWindow &window);

    // Connects the View menu's and the Edit menu's entries and the checks' signals.
    void connectView();

    void importTranslation();
    void exportTranslation();
    void updateSource();
    void openReference();
    void closeReference();
    void goToProblem(bool forward);
    void applyProblemsFilter();

private:
    void showChecks();
    // The text `identifier` names, for a source whose string count is not the table's; an
    // empty text when they are equal.
    QString lengthsText(const char *identifier, const QString &sourcePath,
                        const StringTable &source) const;

    MainWindow &m_window;
    TableDocument &m_document;
    bool m_filterWaits = false; // the filter is on and waits for a pass of the checks
};

} // namespace mhs
