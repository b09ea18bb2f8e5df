// Includes the rules allow, in each spelling: nothing here may be reported.
#include <GL/gl.h>
#include <vector>

#include "tinyxml.h"
#include "Own.h"
#include "fieldview/Own.h"
#include "../fieldview/Own.h"
#include <fieldmodel/Board.h>
#include "../fieldmodel/Board.h"
#include "../render/Texture.h"
