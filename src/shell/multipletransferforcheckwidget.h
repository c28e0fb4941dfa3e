#pragma once

// The form names one header per page class; both check pages share one.
#include "shell/transferforcheckwidget.h"
