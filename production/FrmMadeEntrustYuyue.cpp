#include "FrmMadeEntrustYuyue.h"
