/*
 * Puts the application's questions to the user as overrides of the Dialogs interface, so code
 * working through that interface need not know this class. Some calls take plain values and return
 * the answer, while others take a dialog the caller has already built and filled.
 */
#pragma once

#include "dialogs.h"

namespace mhs {

// The platform's file dialogs and Qt's message boxes and font dialog.
class QtDialogs : public Dialogs
{
public:
    QString openFileName(QWidget *parent, const QString &directory, const QString &filter,
                         const QString &caption = QString()) override;
    QString saveFileName(QWidget *parent, const QString &directory, const QString &filter,
                         const QString &defaultSuffix) override;
    QString existingDirectory(QWidget *parent, const QString &caption) override;
    // `font` carries the starting font in and the chosen one out; the settings code keeps it only
    // when the result is true. `onApply` may run while the dialog is still open.
    bool chooseFont(QWidget *parent, QFont &font,
                    const std::function<void(const QFont &)> &onApply) override;
    bool showError(QWidget *parent, const QString &message, const QString &goOn,
                   const QString &quit) override;
    QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                    const QString &text,
                                    QMessageBox::StandardButtons buttons) override;
    void showMessage(QWidget *parent, const QString &message) override;
    bool reviewTranslationImport(TranslationImportDialog &dialog) override;
    // An empty result means no reading was chosen, and the caller then changes nothing.
    std::optional<int> chooseReading(ReadingsDialog &dialog) override;
    LossySaveAnswer askLossySave(QWidget *parent, const LossySaveQuestion &question) override;
    DiskChangeAnswer askDiskChange(QWidget *parent, const DiskChangeQuestion &question) override;
    void chooseRecoveryCopies(RecoveryListDialog &dialog) override;
};

} // namespace mhs
