#pragma once
// FIXME: the floating text now lives in state, where the menu sees it too; this forwarder goes
// once no include names it here.
#include "state/RUK_Text.h"
