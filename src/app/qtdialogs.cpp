/*
 * Runs the modal dialogs in which the user picks files, a font or an answer, and turns the outcome
 * into plain values for the caller. The file dialogs share firstSelected, and the questions with
 * their own button captions share askWithButtons, whose index is then mapped to an enum. Giving up
 * comes back as an ordinary value, such as an empty path or Cancel. Boxes built here live on the
 * stack for one call, while dialogs passed by reference stay the caller's, which can read them
 * after they close.
 */
#include "qtdialogs.h"

#include "readingsdialog.h"
#include "recoverylistdialog.h"
#include "translationimportdialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace mhs {

namespace {

QString firstSelected(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) yields an empty string for an empty list, so callers have just one "no file" result
    // to test.
    return dialog.selectedFiles().value(0);
}

// A warning with buttons of these captions and roles, the last one Escape's, `preferred`
// Enter's: the index of the one clicked, the last when the box was closed.
int askWithButtons(QWidget *parent, const QString &message,
                   std::initializer_list<std::pair<QString, QMessageBox::ButtonRole>> buttons,
                   int preferred)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), message,
                    QMessageBox::NoButton, parent);
    std::vector<QPushButton *> added;
    for (const auto &[caption, role] : buttons)
        added.push_back(box.addButton(caption, role));
    // The list must hold at least one button and `preferred` must be an index into it: at() throws
    // for one out of range, and back() needs an element.
    box.setDefaultButton(added.at(std::size_t(preferred)));
    box.setEscapeButton(added.back());
    box.exec();
    const auto clicked = std::find(added.begin(), added.end(), box.clickedButton());
    // With three buttons, a click on the second gives 1; a clicked button that is not in the list
    // gives 2, the same as the last button.
    return clicked == added.end() ? int(added.size()) - 1 : int(clicked - added.begin());
}

} // namespace

QString QtDialogs::openFileName(QWidget *parent, const QString &directory, const QString &filter,
                                const QString &caption)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.setViewMode(QFileDialog::Detail);
    return firstSelected(dialog);
}

QString QtDialogs::saveFileName(QWidget *parent, const QString &directory, const QString &filter,
                                const QString &defaultSuffix)
{
    // The dialog asks before an existing file is replaced.
    QFileDialog dialog(parent, QString(), directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Completes a name typed without an extension: "strings" with the suffix "dat" comes back as
    // "strings.dat".
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setViewMode(QFileDialog::Detail);
    return firstSelected(dialog);
}

QString QtDialogs::existingDirectory(QWidget *parent, const QString &caption)
{
    return QFileDialog::getExistingDirectory(parent, caption);
}

// `font` is the starting choice and is overwritten only on OK. After Apply and then Cancel the
// result is false and `font` is unchanged, although onApply has already run.
bool QtDialogs::chooseFont(QWidget *parent, QFont &font,
                           const std::function<void(const QFont &)> &onApply)
{
    // Only the non-native dialog has a button box to which Apply can be added.
    QFontDialog dialog(font, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        QPushButton *apply = buttons->addButton(QDialogButtonBox::Apply);
        // Apply leaves the dialog open, so onApply may run several times. Capturing by reference
        // works because the connection ends with the dialog, inside this call.
        QObject::connect(apply, &QPushButton::clicked, &dialog,
                         [&dialog, &onApply] { onApply(dialog.currentFont()); });
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.selectedFont();
    return true;
}

bool QtDialogs::showError(QWidget *parent, const QString &message, const QString &goOn,
                          const QString &quit)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message,
                    QMessageBox::NoButton, parent);
    QPushButton *goOnButton = box.addButton(goOn, QMessageBox::AcceptRole);
    QPushButton *quitButton = box.addButton(quit, QMessageBox::DestructiveRole);
    box.setDefaultButton(goOnButton);
    box.setEscapeButton(goOnButton);
    box.exec();
    // Only a click on the quit button gives false; Escape counts as going on.
    return box.clickedButton() != quitButton;
}

void QtDialogs::showMessage(QWidget *parent, const QString &message)
{
    QMessageBox::information(parent, QCoreApplication::applicationName(), message);
}

QMessageBox::StandardButton QtDialogs::ask(QWidget *parent, QMessageBox::Icon icon,
                                           const QString &caption, const QString &text,
                                           QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    // Save before changes are lost; otherwise a question with Cancel keeps Enter from
    // agreeing to what it warns of.
    if (buttons.testFlag(QMessageBox::Save))
        box.setDefaultButton(QMessageBox::Save);
    else if (buttons.testFlag(QMessageBox::Cancel))
        box.setDefaultButton(QMessageBox::Cancel);
    // The box has standard buttons only, so exec() returns the value of the one chosen and the
    // cast holds.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool QtDialogs::reviewTranslationImport(TranslationImportDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

std::optional<int> QtDialogs::chooseReading(ReadingsDialog &dialog)
{
    dialog.exec();
    // The result of exec() is not used: the dialog itself knows whether a reading was chosen.
    return dialog.chosen();
}

Dialogs::LossySaveAnswer QtDialogs::askLossySave(QWidget *parent, const LossySaveQuestion &question)
{
    // The cases below follow the order of this list, so the two must change together. The 1 makes
    // "show first" Enter's button; cancel, at index 2, falls to the default.
    switch (askWithButtons(parent, question.message,
                           {{question.saveAnyway, QMessageBox::AcceptRole},
                            {question.showFirst, QMessageBox::ActionRole},
                            {question.cancel, QMessageBox::RejectRole}},
                           1)) {
    case 0:
        return LossySaveAnswer::SaveAnyway;
    case 1:
        return LossySaveAnswer::ShowFirst;
    default:
        return LossySaveAnswer::Cancel;
    }
}

Dialogs::DiskChangeAnswer QtDialogs::askDiskChange(QWidget *parent,
                                                   const DiskChangeQuestion &question)
{
    // Enter never writes over someone else's work.
    switch (askWithButtons(parent, question.message,
                           {{question.overwrite, QMessageBox::DestructiveRole},
                            {question.saveAs, QMessageBox::AcceptRole},
                            {question.cancel, QMessageBox::RejectRole}},
                           1)) {
    // Index 0 is the destructive button, so overwriting takes a deliberate choice; a box closed
    // without one ends in Cancel.
    case 0:
        return DiskChangeAnswer::Overwrite;
    case 1:
        return DiskChangeAnswer::SaveAs;
    default:
        return DiskChangeAnswer::Cancel;
    }
}

void QtDialogs::chooseRecoveryCopies(RecoveryListDialog &dialog)
{
    dialog.exec();
}

} // namespace mhs
