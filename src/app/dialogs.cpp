#include "dialogs.h"

namespace mhs {

Dialogs::~Dialogs() = default;

} // namespace mhs
