#pragma once

#include "texttable.h"
#include "undocommands.h"

#include <vector>

namespace mhs {

// The main window's texts that no widget shows as they are (the program's name, the steps'
// names, the questions and notes), with their catalogue identifiers.
std::vector<TextTable::Entry> windowTexts();

// The identifier of the name a kind of step has in the Edit menu; nullptr for a step that
// carries its own name (an imported translation).
const char *stepNameIdentifier(StepKind kind);

// The identifier of the name of the kind of text a code page holds ("Cyrillic"); nullptr for
// a code page without one.
const char *codePageNameIdentifier(int codePage);

} // namespace mhs
