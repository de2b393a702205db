#include "FrmMadeJinLiao.h"
