#pragma once

#include <QFont>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace mhs {

class ReadingsDialog;
class RecoveryListDialog;
class TranslationImportDialog;

// Every dialog the main window and its helpers ask goes through here, so that tests can
// answer them. QtDialogs shows the real ones.
class Dialogs
{
public:
    virtual ~Dialogs();

    // The chosen existing file; empty when cancelled. The dialog's title says what it asks
    // for, Qt's own "Open" without one.
    virtual QString openFileName(QWidget *parent, const QString &directory, const QString &filter,
                                 const QString &caption = QString()) = 0;
    // The chosen file name (an existing file only after the user agreed to replace it),
    // the dialog starting in `directory`, or at the file it names with that name offered;
    // empty when cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &directory, const QString &filter,
                                 const QString &defaultSuffix) = 0;
    // The chosen directory; empty when cancelled.
    virtual QString existingDirectory(QWidget *parent, const QString &caption) = 0;
    // Lets the user change `font`; true when confirmed. `onApply` runs on Apply with the
    // font then chosen, the dialog staying open.
    virtual bool chooseFont(QWidget *parent, QFont &font,
                            const std::function<void(const QFont &)> &onApply) = 0;
    // The general error message box with its two buttons' captions: true to go on, false to
    // end the program.
    virtual bool showError(QWidget *parent, const QString &message, const QString &goOn,
                           const QString &quit) = 0;
    // A question or a notice in a message box with these buttons (Save | Discard | Cancel
    // before unsaved changes are lost); the button chosen, Cancel's or Escape's when closed.
    virtual QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &caption, const QString &text,
                                            QMessageBox::StandardButtons buttons) = 0;
    // A short note: what a command did, or why it did nothing.
    virtual void showMessage(QWidget *parent, const QString &message) = 0;
    // Shows the prepared report of a catalogue import; true when the user chose Apply.
    virtual bool reviewTranslationImport(TranslationImportDialog &dialog) = 0;
    // Shows the prepared comparison of a file's readings; the code page chosen, nothing when
    // cancelled.
    virtual std::optional<int> chooseReading(ReadingsDialog &dialog) = 0;

    // The question before a save that writes characters as "?": the three answers' captions
    // are given in the interface language.
    enum class LossySaveAnswer { SaveAnyway, ShowFirst, Cancel };
    struct LossySaveQuestion
    {
        QString message;
        QString saveAnyway;
        QString showFirst;
        QString cancel;
    };
    virtual LossySaveAnswer askLossySave(QWidget *parent, const LossySaveQuestion &question) = 0;

    // The question before a save over a file that changed on disk since it was read, or
    // that is gone: write it (Overwrite, or Save for a file gone), choose another name, or
    // write nothing. The captions are given in the interface language.
    enum class DiskChangeAnswer { Overwrite, SaveAs, Cancel };
    struct DiskChangeQuestion
    {
        QString message;
        QString overwrite;
        QString saveAs;
        QString cancel;
    };
    virtual DiskChangeAnswer askDiskChange(QWidget *parent, const DiskChangeQuestion &question) = 0;
    // Shows the prepared list of recovery copies until the user restores one or closes it;
    // the choices are read from the dialog.
    virtual void chooseRecoveryCopies(RecoveryListDialog &dialog) = 0;
};

} // namespace mhs
