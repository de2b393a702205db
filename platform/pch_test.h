// Precompiled header of the test binaries: the program's header and GoogleTest, which every
// test includes. (Qt Test stays out: a quarter of the tests include it, and each source that
// takes a precompiled header pays for all of it, used or not.)
#pragma once
#ifdef __cplusplus
#include "pch.h"
#include <gtest/gtest.h>
#endif
