#include "FrmMadeTuiLiao.h"
