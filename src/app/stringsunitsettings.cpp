#include "stringsunit.h"

// The settings file, the interface language and the About dialog.

namespace mhs {

void TStringsForm::createSettingsDialogs() {}

void TStringsForm::SwitchLanguage(const QString &) {}

void TStringsForm::ReadStartupSettings() {}

void TStringsForm::GameDirectoryMenuItemClick() {}

void TStringsForm::ActionFontExecute() {}

void TStringsForm::FontDialogApplyClicked(const QFont &) {}

void TStringsForm::EnglishMenuItemClick() {}

void TStringsForm::JapaneseMenuItemClick() {}

void TStringsForm::FrenchMenuItemClick() {}

void TStringsForm::AboutMenuItemClick() {}

} // namespace mhs
