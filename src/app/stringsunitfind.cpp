#include "stringsunit.h"

// Find and replace, and the Go-to dialog.

namespace mhs {

void TStringsForm::createFindDialogs() {}

void TStringsForm::ActionFindReplaceExecute() {}

void TStringsForm::GoToItemClick() {}

} // namespace mhs
