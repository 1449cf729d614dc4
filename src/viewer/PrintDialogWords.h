#pragma once

#include "printing/PrintDialogTexts.h"

namespace orv {

class TInterfaceTexts;

// The print dialog's words in the language the viewer shows now.
TPrintDialogTexts printDialogTexts(const TInterfaceTexts& texts);

} // namespace orv
