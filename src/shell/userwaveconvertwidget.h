#pragma once

// The main window's form names the User Wave Convert page by this header.
#include "userwave/userwaveconvertwidget.h"
