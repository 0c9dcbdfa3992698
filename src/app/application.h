#pragma once

namespace mhs {

// Names the running application (its name and version) before the first window is made.
// No display name is set: Qt would append it to the caption of every window, dialogs
// included.
void setUpApplication();

} // namespace mhs
