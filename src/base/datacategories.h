#pragma once

// Every data category and its getter.

#include "base/synthdatacategory.h"
#include "base/layertonedatacategory.h"
#include "base/samplingdatacategory.h"
#include "base/melodydatacategory.h"
#include "base/drumdatacategory.h"
#include "base/drawbardatacategory.h"
#include "base/patchdatacategory.h"
#include "base/dspdatacategory.h"
#include "base/stepseqdatacategory.h"
#include "base/stepseqchaindatacategory.h"
#include "base/phrasedatacategory.h"
#include "base/arpeggiodatacategory.h"
#include "base/specdatacategory.h"
#include "base/alldatacategory.h"
