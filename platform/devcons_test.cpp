#include <gtest/gtest.h>

#include "devcons.h"
