#pragma once
#include "../render/RenderTypes.h"  // a single file the rules allow
