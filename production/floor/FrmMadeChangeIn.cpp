#include "FrmMadeChangeIn.h"
