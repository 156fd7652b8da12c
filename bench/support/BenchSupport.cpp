#include "support/BenchSupport.h"
