#include "FrmMadeLingLiao.h"
