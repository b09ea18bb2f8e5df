#pragma once
#include <render/Texture.h>  // the rest of render stays out
