#include <gtest/gtest.h>

#include "gs.h"
