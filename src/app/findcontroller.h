#pragma once

#include <QObject>

namespace mhs {

class MainWindow;
class TableDocument;

// Find and replace, F3 and Shift+F3, and Go to: the dialogs' requests carried to the
// document, the string found shown, and the dialog kept off it.
class FindController : public QObject
{
    Q_OBJECT

public:
    explicit FindController(MainWindow &window);

    void createDialogs();
    // Edit > Find and replace (Ctrl+F): the dialog, beside the window the first time.
    void showDialog();
    // Edit > Go to (Ctrl+G).
    void goTo();
    // F3 and Shift+F3: the last find again, forward or backward; the dialog without one.
    void findNext(bool forward);

    // The grid row (string number + 1) from which the next find continues.
    int searchRow() const { return m_searchRow; }
    void setSearchRow(int row) { m_searchRow = row; }

private:
    void find();
    void replace();
    void findFrom(bool forward);
    void placeDialog();
    void keepFoundStringInSight();

    MainWindow &m_window;
    TableDocument &m_document;
    int m_searchRow = 1;
    bool m_dialogPlaced = false;
};

} // namespace mhs
