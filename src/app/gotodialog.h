#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace mhs {

class MainWindow;

// The Go-to dialog: picks a string number and makes that string current in the main
// window. Modal; every opening reads the table afresh, so it keeps nothing between uses.
class GoToDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GoToDialog(MainWindow &mainWindow, QWidget *parent = nullptr);

    // Run on every opening: the highest string number and the current string's number.
    void showTable();
    // Jumps to the chosen string.
    void goToChosenString();

    QSpinBox *stringNumberSpinEdit() const { return StringNumberSpinEdit; }
    QLabel *stringNumberLabel() const { return StringNumberLabel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    MainWindow &m_mainWindow;

    QLabel *StringLabel = nullptr;
    QSpinBox *StringNumberSpinEdit = nullptr;
    QLabel *OfLabel = nullptr;
    QLabel *StringNumberLabel = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
};

} // namespace mhs
