// ops_test.cpp
#include "sc3.h"
